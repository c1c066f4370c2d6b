// Contacts between a sphere and a cylinder in closed form. Bullet has no dedicated pair for
// these and falls back to its general convex solver (GJK), which was the largest single cost of
// a battle step: every top rests on the round arena floor. Same contact rules as Bullet's
// sphere-box pair: one point, normal on the cylinder, points kept within the manifold's
// breaking threshold (plus the result's extra distance).
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionDispatcher;
class btPersistentManifold;

namespace eng {

class SphereCylinderAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereCylinderAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped);
    ~SphereCylinderAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& out) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

    // Registers the pair both ways round on `dispatcher`; the functions must outlive it.
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& straight,
                         CreateFunc& swapped);

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};

}  // namespace eng
