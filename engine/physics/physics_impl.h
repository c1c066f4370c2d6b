// Inside the physics world: one record per Rigidbody and per Collider, and the Bullet objects
// built from them. Records live from the component's Awake to its OnDestroy; whether they
// are in Bullet's world is decided once per step (Sync), so hooks called in the middle of a
// contact dispatch only flip flags.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_cylinder_algorithm.h"

namespace eng {

struct BodyRec;

// Bullet user index on collision objects: what the user pointer points at.
constexpr int kColliderTag = 1, kBodyTag = 2;
// Collision filter groups: statics never test against each other.
constexpr int kDynamicGroup = 1, kStaticGroup = 2;

struct ColliderRec {
    Ref<Collider> ref;
    Collider* collider = nullptr;  // valid while the record lives
    uint32_t seq = 0;              // creation order: contact hooks go in this order
    bool enabled = false;          // between the component's OnEnable and OnDisable

    // What the Bullet side was built from.
    Collider::Shape builtShape;
    Vec3 builtCenter, builtScale;
    bool builtTrigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;  // statics and triggers have their own
    BodyRec* owner = nullptr;                       // the body it moves with, if any
    bool placed = false;  // standalone in Bullet's world, or one of owner's parts
    Mat4 lastWorld;       // object matrix the standalone pose was built from
    // Compound part on a descendant of its body: the local poses from its object up to the
    // body's, as built. A change moves the part within the body.
    struct Local {
        Vec3 p;
        Quat r;
        Vec3 s;
        bool operator==(const Local&) const = default;
    };
    std::vector<Local> chain;
};

struct BodyParams {
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true, isKinematic = false;
    bool fx = false, fy = false, fz = false;
    bool operator==(const BodyParams&) const = default;
};

struct BodyRec {
    Ref<Rigidbody> ref;
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    bool enabled = false;
    bool wanted = false;  // enabled and not being destroyed, this step
    bool inWorld = false;
    bool shapeDirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // several parts, or a part off the object
    std::vector<ColliderRec*> parts;            // solid colliders, in creation order
    bool direct = false;                        // one part used as the body's own shape
    Vec3 offset;                                // centre of mass in the object's frame
    BodyParams applied;
    Mat4 lastWorld;  // object matrix after the last push or pull
    Vec3 pendingDv;  // queued continuous forces, as a velocity change
    Vec3 preStepVelocity;
    bool asleepBeforeStep = false;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    SphereCylinderAlgorithm::CreateFunc sphereCylinder, cylinderSphere;  // outlive the dispatcher
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btEmptyShape emptyShape;

    Vec3 gravity{0, -9.81f, 0};
    double accumulator = 0;
    int steps = 0;
    int bodiesInWorld = 0;

    std::vector<std::unique_ptr<BodyRec>> bodies;         // by Rigidbody::bodyId; null = free
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // by Collider::shapeId
    std::vector<int> freeBodies, freeColliders;
    uint32_t nextSeq = 1;
    bool bodiesChanged = true;  // the object -> body lookup needs rebuilding
    bool wakeAll = false;       // a static collider changed under sleeping bodies
    std::vector<std::pair<const GameObject*, BodyRec*>> bodyByObject;  // sorted by object
    // Shapes replaced this step; Bullet may still point at them until the bodies rebuild.
    std::vector<std::unique_ptr<btCollisionShape>> retired;

    // Contact state: pairs of collider sequence numbers touching after the last step.
    std::vector<uint64_t> touching, touchingNext;
    struct PointRef {
        uint64_t key;
        float dist;
        int manifold, point;  // point -1: every point of the manifold
        bool flipped;         // the manifold's first object holds the newer collider
    };
    std::vector<PointRef> points;
    struct Event {
        bool trigger;
        Ref<Collider> a, b;  // a is the older collider
        Ref<Rigidbody> bodyA, bodyB;
        std::vector<ContactPoint> contacts;  // as seen from a
        Vec3 relativeVelocity;               // b's minus a's
    };
    std::vector<Event> events;

    // ---- component side ----
    BodyRec* Body(int id) const {
        return id >= 0 && id < static_cast<int>(bodies.size()) ? bodies[id].get() : nullptr;
    }
    ColliderRec* Col(int id) const {
        return id >= 0 && id < static_cast<int>(colliders.size()) ? colliders[id].get() : nullptr;
    }
    BodyRec& AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    ColliderRec& AddCollider(Collider& c);
    void RemoveCollider(Collider& c);

    // ---- step phases ----
    void Sync();      // records -> Bullet: membership, shapes, teleports, forces
    void Pull();      // Bullet -> transforms
    void Dispatch();  // CollectPoints, FindBegins, CallHooks
    void CollectPoints();
    void FindBegins();
    void Begin(size_t from, size_t to);  // the pair of points[from, to) started touching
    void CallHooks();
    void CallTriggerHooks(const Event& e);
    void CallCollisionHooks(Event& e);

    // Sync helpers.
    BodyRec* FindOwner(const GameObject& go) const;
    void SyncCollider(ColliderRec& c);
    void SyncBody(BodyRec& b);
    void Unplace(ColliderRec& c);
    void Place(ColliderRec& c, BodyRec* owner);
    void BuildShape(ColliderRec& c, Vec3 scale);
    void RebuildBodyShape(BodyRec& b);
    void ApplyParams(BodyRec& b, const BodyParams& p);
    void TeleportFromTransform(BodyRec& b);
    void PlaceStandalone(ColliderRec& c);
    void AddToWorld(BodyRec& b);
    void RemoveFromWorld(BodyRec& b);
    ColliderRec* ColliderOf(const btCollisionObject* o, int childIndex) const;
};

// The pose of a collider's shape: its object's pose moved by the scaled centre.
btTransform ColliderPose(const Collider& c);

// Friction and restitution of the collider, or the defaults without one.
void SetMaterial(btCollisionObject& o, const Collider* c);

}  // namespace eng
