#include "engine/physics/physics_world.h"

#include "engine/physics/physics_impl.h"

namespace eng {

namespace {
// Both sides count equally: a slippery floor is slippery for every top.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Bullet's own near callback, except that spheres closer than the contact offset get points
// too. Bullet keeps no point between separated spheres (other pairs keep theirs up to the
// breaking distance), so spheres resting against each other would flicker in and out of
// touching.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                                -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                                -1);
    if (!pair.m_algorithm)
        pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    if (o0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
        o1->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        result.m_closestPointDistanceThreshold = PhysicsWorld::kContactOffset;
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
}

template <class T>
int Allocate(std::vector<std::unique_ptr<T>>& slots, std::vector<int>& free) {
    if (!free.empty()) {
        int id = free.back();
        free.pop_back();
        return id;
    }
    slots.emplace_back();
    return static_cast<int>(slots.size()) - 1;
}
}  // namespace

PhysicsWorld::Impl::Impl() {
    gCalculateCombinedFrictionCallback = AverageFriction;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4 MiB,
    // every page touched at start-up); a battle has a few hundred pairs at most, and past
    // the pool Bullet allocates one by one.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = 512;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config = std::make_unique<btDefaultCollisionConfiguration>(construction);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    dispatcher->setNearCallback(NearCallback);
    SphereCylinderAlgorithm::Register(*dispatcher, sphereCylinder, cylinderSphere);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(ToBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
    // Components normally leave first; whatever is left must be out of Bullet's world before
    // the world goes.
    for (auto& c : colliders)
        if (c && c->standalone && c->standalone->getBroadphaseHandle())
            world->removeCollisionObject(c->standalone.get());
    for (auto& b : bodies)
        if (b && b->inWorld) world->removeRigidBody(b->body.get());
}

BodyRec& PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (BodyRec* existing = Body(rb.bodyId)) return *existing;
    int id = Allocate(bodies, freeBodies);
    auto rec = std::make_unique<BodyRec>();
    rec->ref = &rb;
    rec->rb = &rb;
    rec->object = &rb.gameObject();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(kBodyTag);
    rec->body->setFlags(rec->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetMaterial(*rec->body, nullptr);
    rb.bodyId = id;
    bodies[id] = std::move(rec);
    bodiesChanged = true;
    return *bodies[id];
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    BodyRec* rec = Body(rb.bodyId);
    if (!rec) return;
    for (auto& c : colliders)
        if (c && c->owner == rec) Unplace(*c);
    if (rec->inWorld) RemoveFromWorld(*rec);
    bodies[rb.bodyId].reset();
    freeBodies.push_back(rb.bodyId);
    rb.bodyId = -1;
    bodiesChanged = true;
}

ColliderRec& PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (ColliderRec* existing = Col(c.shapeId)) return *existing;
    int id = Allocate(colliders, freeColliders);
    auto rec = std::make_unique<ColliderRec>();
    rec->ref = &c;
    rec->collider = &c;
    rec->seq = nextSeq++;
    c.shapeId = id;
    colliders[id] = std::move(rec);
    return *colliders[id];
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderRec* rec = Col(c.shapeId);
    if (!rec) return;
    Unplace(*rec);
    if (rec->shape) retired.push_back(std::move(rec->shape));  // a compound may still hold it
    colliders[c.shapeId].reset();
    freeColliders.push_back(c.shapeId);
    c.shapeId = -1;
}

void PhysicsWorld::Impl::AddToWorld(BodyRec& b) {
    int mask = b.parts.empty() ? 0 : (kStaticGroup | kDynamicGroup);
    world->addRigidBody(b.body.get(), kDynamicGroup, mask);
    if (b.applied.isKinematic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }
    b.inWorld = true;
    ++bodiesInWorld;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRec& b) {
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
    --bodiesInWorld;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine*) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float dt) {
    Impl& m = *impl_;
    m.accumulator += dt;
    // A hair of slack so frame times that add up to a step exactly do not lose it to rounding.
    constexpr double kSlack = 1e-6;
    int n = 0;
    while (m.accumulator + kSlack >= kFixedStep && n < kMaxStepsPerFrame) {
        Step();
        m.accumulator -= kFixedStep;
        ++n;
    }
    // After a stall the backlog is dropped rather than carried into the next frames.
    if (m.accumulator >= kFixedStep || m.accumulator < 0) m.accumulator = 0;
}

void PhysicsWorld::Step() {
    Impl& m = *impl_;
    m.Sync();
    m.world->stepSimulation(kFixedStep, 0, kFixedStep);
    ++m.steps;
    m.Pull();
    m.Dispatch();
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b) b->applied.mass = -1;  // re-applied, gravity included, at the next step
}

int PhysicsWorld::bodyCount() const {
    return impl_->bodiesInWorld;
}
int PhysicsWorld::stepCount() const {
    return impl_->steps;
}

}  // namespace eng
