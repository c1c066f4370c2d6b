#include "engine/physics/internal/sphere_cylinder_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <new>

namespace eng {

namespace {

struct Contact {
    btVector3 point;    // on the cylinder's surface, cylinder space
    btVector3 normal;   // out of the cylinder, cylinder space
    btScalar distance;  // between the surfaces; negative when they overlap
};

// `c`: the sphere's centre in cylinder space; the cylinder runs along axis `up` with half
// height `h` and radius `r`.
Contact Closest(const btVector3& c, int up, btScalar h, btScalar r, btScalar radius) {
    const int a = (up + 1) % 3, b = (up + 2) % 3;
    btScalar ca = c[a], cb = c[b], cu = c[up];
    btScalar rad = std::sqrt(ca * ca + cb * cb);
    // Direction out through the side, or any when the centre is on the axis.
    btScalar sa = rad > SIMD_EPSILON ? ca / rad : 1, sb = rad > SIMD_EPSILON ? cb / rad : 0;
    Contact k;
    if (rad <= r && std::fabs(cu) <= h) {
        // Centre inside: out through the nearer of the end face and the side.
        btScalar toEnd = h - std::fabs(cu), toSide = r - rad;
        k.point = c;
        k.normal.setZero();
        if (toEnd <= toSide) {
            btScalar s = cu >= 0 ? 1 : -1;
            k.point[up] = s * h;
            k.normal[up] = s;
            k.distance = -toEnd - radius;
        } else {
            k.point[a] = sa * r;
            k.point[b] = sb * r;
            k.normal[a] = sa;
            k.normal[b] = sb;
            k.distance = -toSide - radius;
        }
        return k;
    }
    // Outside: the nearest point of the solid cylinder.
    k.point.setZero();
    btScalar pr = rad < r ? rad : r;
    k.point[a] = sa * pr;
    k.point[b] = sb * pr;
    k.point[up] = cu > h ? h : cu < -h ? -h : cu;
    btVector3 d = c - k.point;
    btScalar len = d.length();
    k.normal = len > SIMD_EPSILON ? d / len : btVector3(0, 0, 0);
    if (len <= SIMD_EPSILON) k.normal[up] = 1;
    k.distance = len - radius;
    return k;
}

}  // namespace

SphereCylinderAlgorithm::SphereCylinderAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1,
                                                 bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    const btCollisionObjectWrapper* sphere = swapped ? body1 : body0;
    const btCollisionObjectWrapper* cylinder = swapped ? body0 : body1;
    if (m_dispatcher->needsCollision(sphere->getCollisionObject(), cylinder->getCollisionObject()))
        manifold_ = m_dispatcher->getNewManifold(sphere->getCollisionObject(),
                                                 cylinder->getCollisionObject());
}

SphereCylinderAlgorithm::~SphereCylinderAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereCylinderAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* sphereWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* cylWrap = swapped_ ? body0 : body1;
    auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    auto* cyl = static_cast<const btCylinderShape*>(cylWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& toWorld = cylWrap->getWorldTransform();
    btVector3 centre = toWorld.invXform(sphereWrap->getWorldTransform().getOrigin());
    int up = cyl->getUpAxis();
    btVector3 half = cyl->getHalfExtentsWithMargin();
    btScalar r = half[(up + 1) % 3];
    Contact k = Closest(centre, up, half[up], r, sphere->getRadius());
    btScalar reach =
        manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    if (k.distance < reach) {
        // Normal and point on the cylinder (body B of the manifold); the result turns them
        // round when the pair came in the other order.
        result->addContactPoint(toWorld.getBasis() * k.normal, toWorld(k.point), k.distance);
    }
    result->refreshContactPoints();
}

void SphereCylinderAlgorithm::getAllContactManifolds(btManifoldArray& out) {
    if (manifold_) out.push_back(manifold_);
}

btCollisionAlgorithm* SphereCylinderAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCylinderAlgorithm));
    return new (mem) SphereCylinderAlgorithm(ci, body0, body1, m_swapped);
}

void SphereCylinderAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& straight,
                                       CreateFunc& swapped) {
    straight.m_swapped = false;
    swapped.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                           &straight);
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           &swapped);
}

}  // namespace eng
