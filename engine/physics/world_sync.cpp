// Records to Bullet before each step (membership, shapes, teleports, forces), and Bullet's
// poses back into transforms after it.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal/physics_impl.h"

namespace eng {

namespace {
constexpr float kMinSize = 1e-4f;  // Bullet needs shapes of some size

bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::equal(a.m, a.m + 16, b.m);
}

btTransform ObjectFrame(const Transform& t) {
    return ToBt(t.rotation(), t.position());
}

// Collects the local poses from the part's object up to, but not including, the body's object.
// With a body B, its child A and a part on A's child P, the chain is P, A; a part on B itself
// gives an empty chain. B's own pose is left out so that moving the whole body does not look like
// a change to its shape.
std::vector<ColliderRec::Local> ChainOf(const GameObject& part, const GameObject& bodyObject) {
    std::vector<ColliderRec::Local> chain;
    for (const GameObject* g = &part; g && g != &bodyObject; g = g->transform().parent().get()) {
        const Transform& t = g->transform();
        chain.push_back({t.localPosition(), t.localRotation(), t.localScale()});
    }
    return chain;
}
}  // namespace

// Walks up from the object itself, so the nearest body wins. The binary search needs bodyByObject
// sorted by object address and up to date, which Sync sees to before it asks for owners. Where an
// object has two entries, lower_bound lands on the first.
BodyRec* PhysicsWorld::Impl::FindOwner(const GameObject& go) const {
    for (const GameObject* g = &go; g; g = g->transform().parent().get()) {
        auto it = std::lower_bound(bodyByObject.begin(), bodyByObject.end(), g,
                                   [](const auto& e, const GameObject* k) { return e.first < k; });
        if (it != bodyByObject.end() && it->first == g) return it->second;
    }
    return nullptr;
}

// The order matters. Owners are settled first because colliders look them up; colliders come
// before bodies because placing or removing a part sets shapeDirty, which SyncBody then acts on;
// waking comes after both so that bodies added in this pass are woken too.
void PhysicsWorld::Impl::Sync() {
    for (auto& b : bodies) {
        if (!b) continue;
        bool want = b->enabled && !b->object->destroying();
        if (want != b->wanted) b->wanted = want, bodiesChanged = true;
    }
    if (bodiesChanged) {
        bodyByObject.clear();
        for (auto& b : bodies)
            if (b && b->wanted) bodyByObject.emplace_back(b->object, b.get());
        // Stable: with two bodies on one object the older one wins.
        std::stable_sort(bodyByObject.begin(), bodyByObject.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        bodiesChanged = false;
    }
    for (auto& c : colliders)
        if (c) SyncCollider(*c);
    for (auto& b : bodies)
        if (b) SyncBody(*b);
    // Bullet does not wake a sleeping body when static geometry beside it appears, moves or goes,
    // so a crate asleep on a removed floor would hang in the air.
    if (wakeAll) {
        for (auto& b : bodies)
            if (b && b->inWorld && !b->applied.isKinematic) b->body->activate(true);
        wakeAll = false;
    }
    // Until here Bullet objects and compounds could still point at the replaced shapes; by now
    // each has been given its new one or taken out of use.
    retired.clear();
}

// Takes the collider out and places it again when its shape, owner, trigger state or pose within
// the body changed. Otherwise a standalone collider only has its material and pose refreshed,
// which spares the broadphase a removal and an insertion.
void PhysicsWorld::Impl::SyncCollider(ColliderRec& c) {
    Collider& col = *c.collider;
    GameObject& go = col.gameObject();
    if (!c.enabled || go.destroying()) {
        Unplace(c);
        return;
    }
    BodyRec* owner = FindOwner(go);
    Vec3 scale = go.transform().lossyScale();
    bool reshape = !c.shape || !(col.shape() == c.builtShape) || scale != c.builtScale;
    // A moved centre alone forces a new placement only for a body part, since it is baked into the
    // compound or the body's offset. A standalone object can simply be moved.
    bool centerMoved = col.center != c.builtCenter;
    bool asPart = owner && !col.isTrigger;
    if (reshape || !c.placed || owner != c.owner || col.isTrigger != c.builtTrigger ||
        (asPart && centerMoved) ||
        (asPart && !c.chain.empty() && c.chain != ChainOf(go, *owner->object))) {
        Unplace(c);
        if (reshape) BuildShape(c, scale);
        c.builtCenter = col.center;
        c.builtTrigger = col.isTrigger;
        Place(c, owner);
        return;
    }
    if (c.standalone) {
        SetMaterial(*c.standalone, &col);
        const Mat4& m = go.transform().localToWorld();
        if (centerMoved || !SameMatrix(m, c.lastWorld)) {
            c.builtCenter = col.center;
            c.standalone->setWorldTransform(ColliderPose(col));
            world->updateSingleAabb(c.standalone.get());
            c.lastWorld = m;
            if (!owner) wakeAll = true;
        }
    }
}

void PhysicsWorld::Impl::Unplace(ColliderRec& c) {
    if (!c.placed) return;
    // Bullet clears the broadphase handle on removal, so the handle, not the pointer, tells
    // whether the object is in the world. The object itself is kept for the next PlaceStandalone.
    if (c.standalone && c.standalone->getBroadphaseHandle()) {
        world->removeCollisionObject(c.standalone.get());
        if (!c.owner) wakeAll = true;
    } else if (c.owner) {
        auto& parts = c.owner->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
        c.owner->shapeDirty = true;
    }
    c.placed = false;
    c.owner = nullptr;
    c.chain.clear();
}

// Expects a built shape and a collider that is not placed, or a part would be listed twice. Parts
// stay sorted by seq: 5 goes between 2 and 7. The first part, which gives the body its material,
// thus does not depend on the order of enabling.
void PhysicsWorld::Impl::Place(ColliderRec& c, BodyRec* owner) {
    c.owner = owner;
    c.placed = true;
    if (owner && !c.builtTrigger) {
        auto& parts = owner->parts;
        auto at = std::lower_bound(parts.begin(), parts.end(), c.seq,
                                   [](const ColliderRec* p, uint32_t s) { return p->seq < s; });
        parts.insert(at, &c);
        owner->shapeDirty = true;
        return;
    }
    PlaceStandalone(c);
}

// Used for static colliders and for triggers, with or without a body. Static objects look only for
// the dynamic group, so two of them never form a pair, while a trigger on a body looks for both
// groups.
void PhysicsWorld::Impl::PlaceStandalone(ColliderRec& c) {
    if (!c.standalone) {
        c.standalone = std::make_unique<btCollisionObject>();
        c.standalone->setUserPointer(&c);
        c.standalone->setUserIndex(kColliderTag);
    }
    SetMaterial(*c.standalone, c.collider);
    btCollisionObject& o = *c.standalone;
    o.setCollisionShape(c.shape.get());
    int flags = c.builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    int group, mask;
    if (c.owner) {
        // A trigger riding on a body: moved to the body's pose before every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet skips a pair when neither object is active, so a trigger that dozed off would
        // miss static colliders and sleeping bodies.
        o.forceActivationState(DISABLE_DEACTIVATION);
        group = kDynamicGroup;
        mask = kDynamicGroup | kStaticGroup;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, which a reused
        // object may still carry from riding on a body.
        o.forceActivationState(ISLAND_SLEEPING);
        group = kStaticGroup;
        mask = kDynamicGroup;
        wakeAll = true;
    }
    o.setCollisionFlags(flags);
    o.setWorldTransform(ColliderPose(*c.collider));
    c.lastWorld = c.collider->transform().localToWorld();
    world->addCollisionObject(&o, group, mask);
}

// Bakes the scale into the shape's size, since Bullet poses carry none. A box of (2, -1, 0) at
// scale (1, 3, 1) gets half extents (1, 1.5, 0.0001); a cylinder with dims (0.5, 2) at scale (1,
// 3, 2) gets radius 1 and half height 3. The old shape moves to retired because Bullet may still
// point at it.
void PhysicsWorld::Impl::BuildShape(ColliderRec& c, Vec3 scale) {
    if (c.shape) retired.push_back(std::move(c.shape));
    Collider::Shape s = c.collider->shape();
    Vec3 a = Abs(scale);
    switch (s.kind) {
        case Collider::Shape::Sphere:
            c.shape = std::make_unique<btSphereShape>(
                std::max(std::fabs(s.dims.x) * MaxAbs(scale), kMinSize));
            break;
        case Collider::Shape::Box: {
            Vec3 h = Scale(Abs(s.dims), a) * 0.5f;
            c.shape = std::make_unique<btBoxShape>(btVector3(
                std::max(h.x, kMinSize), std::max(h.y, kMinSize), std::max(h.z, kMinSize)));
            break;
        }
        case Collider::Shape::Cylinder: {
            float r = std::max(std::fabs(s.dims.x) * std::max(a.x, a.z), kMinSize);
            float hh = std::max(std::fabs(s.dims.y) * a.y * 0.5f, kMinSize);
            c.shape = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
            break;
        }
    }
    // The raw inputs are kept, not the clamped sizes, because SyncCollider compares them with the
    // raw values of the next step.
    c.builtShape = s;
    c.builtScale = scale;
}

// Call it with the body out of the world, and follow it with ApplyParams, since the inertia
// depends on the shape.
void PhysicsWorld::Impl::RebuildBodyShape(BodyRec& b) {
    b.shapeDirty = false;
    // Holds the old compound until setCollisionShape below has switched the body to the new shape.
    auto old = std::move(b.compound);
    const Transform& t = b.object->transform();
    btCollisionShape* shape = &emptyShape;
    b.direct = false;
    b.offset = {};
    // A lone collider on the body's own object needs no compound: the Bullet body sits at the
    // collider's centre instead. A centre of (0, 1, 0) at scale (1, 2, 1) gives an offset of (0,
    // 2, 0), which TeleportFromTransform adds and Pull takes off again.
    if (b.parts.size() == 1 && &b.parts[0]->collider->gameObject() == b.object) {
        ColliderRec& p = *b.parts[0];
        shape = p.shape.get();
        b.direct = true;
        b.offset = Scale(p.collider->center, t.lossyScale());
    } else if (!b.parts.empty()) {
        // The argument turns on Bullet's tree over the children, used here from five parts up.
        b.compound = std::make_unique<btCompoundShape>(b.parts.size() > 4);
        btTransform toBody = ObjectFrame(t).inverse();
        for (ColliderRec* p : b.parts) {
            b.compound->addChildShape(toBody * ColliderPose(*p->collider), p->shape.get());
            GameObject& go = p->collider->gameObject();
            p->chain = ChainOf(go, *b.object);
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
}

// Runs after the shape is set and before TeleportFromTransform, which reads applied.isKinematic.
void PhysicsWorld::Impl::ApplyParams(BodyRec& b, const BodyParams& p) {
    btRigidBody& body = *b.body;
    float m = p.isKinematic ? 0 : std::max(p.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    // Without parts the inertia stays zero, which Bullet reads as a body that torque cannot turn.
    if (m > 0 && !b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
    body.setMassProps(m, inertia);
    // Read only after setMassProps, which itself changes the static flag according to the mass.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setDamping(0, 0);  // drag is ours: see SyncBody
    bool falls = p.useGravity && !p.isKinematic;
    body.setGravity(falls ? ToBt(gravity) : btVector3(0, 0, 0));
    btVector3 factor(p.fx ? 0 : 1, p.fy ? 0 : 1, p.fz ? 0 : 1);
    body.setAngularFactor(factor);
    body.setAngularVelocity(body.getAngularVelocity() * factor);  // frozen axes stop at once
    // Bullet adds the gyroscopic term past the angular factor; a frozen axis must stay frozen.
    int bodyFlags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (!p.fx && !p.fy && !p.fz) bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(bodyFlags);
    body.updateInertiaTensor();
    b.applied = p;
}

// Puts the Bullet body where the transform is, shifted by the turned offset, and leaves its
// velocity alone. Recording lastWorld keeps the same pose from counting as a new move in the next
// step.
void PhysicsWorld::Impl::TeleportFromTransform(BodyRec& b) {
    const Transform& t = b.object->transform();
    Quat r = t.rotation();
    btTransform x = ToBt(r, t.position() + r * b.offset);
    b.body->setWorldTransform(x);
    // A kinematic body's velocity comes from the move since the last step.
    if (!b.applied.isKinematic || !b.inWorld) b.body->setInterpolationWorldTransform(x);
    if (!b.applied.isKinematic) b.body->activate(true);
    b.lastWorld = t.localToWorld();
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
    // Forces gathered while the body is off are dropped, so they do not fire when it comes back.
    if (!b.wanted) {
        if (b.inWorld) RemoveFromWorld(b);
        b.pendingDv = {};
        return;
    }
    const Rigidbody& rb = *b.rb;
    BodyParams p{rb.mass,
                 rb.drag,
                 rb.angularDrag,
                 rb.useGravity,
                 rb.isKinematic,
                 rb.freezeRotationX,
                 rb.freezeRotationY,
                 rb.freezeRotationZ};
    if (b.shapeDirty || !b.inWorld || p.isKinematic != b.applied.isKinematic) {
        // Bullet sorts bodies by kind and filter when they are added: take it out and back.
        if (b.inWorld) RemoveFromWorld(b);
        // Each step feeds the next: the shape gives the inertia and the offset, the parameters
        // give the kinematic state, and the pose needs both before the body is added.
        if (b.shapeDirty) RebuildBodyShape(b);
        ApplyParams(b, p);
        TeleportFromTransform(b);
        AddToWorld(b);
    } else {
        if (!(p == b.applied)) ApplyParams(b, p);
        if (!SameMatrix(b.object->transform().localToWorld(), b.lastWorld))
            TeleportFromTransform(b);
    }
    btRigidBody& body = *b.body;
    SetMaterial(body, b.parts.empty() ? nullptr : b.parts.front()->collider);
    if (!p.isKinematic) {
        // The test for zero lets a resting body sleep; activating it without a push would keep it
        // awake for good.
        if (b.pendingDv != Vec3{}) {
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(b.pendingDv));
            body.activate(true);
        }
        // Bullet's damping, (1 - d)^dt, cannot hold strong drag in a float; ours can.
        constexpr float dt = PhysicsWorld::kFixedStep;
        // At a step of 0.02, drag 5 divides the velocity by 1.1, so 11 becomes 10. Even drag 1000
        // divides by 21 and cannot reverse the motion.
        if (p.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + p.drag * dt));
        if (p.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1 + p.angularDrag * dt));
    }
    b.pendingDv = {};
    b.preStepVelocity = FromBt(body.getLinearVelocity());
    b.asleepBeforeStep = body.getActivationState() == ISLAND_SLEEPING;
}

// Undoes the offset that TeleportFromTransform added. Bodies asleep both before and after the step
// are skipped; one that fell asleep during it still gets its final pose written.
void PhysicsWorld::Impl::Pull() {
    for (auto& bp : bodies) {
        if (!bp || !bp->inWorld || bp->applied.isKinematic) continue;
        BodyRec& b = *bp;
        if (b.asleepBeforeStep && b.body->getActivationState() == ISLAND_SLEEPING) continue;
        const btTransform& x = b.body->getWorldTransform();
        Quat r = FromBt(x.getRotation());
        Transform& t = b.object->transform();
        t.SetPosition(FromBt(x.getOrigin()) - r * b.offset);
        t.SetRotation(r);
        // Read back from the transform rather than taken from Bullet, since SyncBody compares
        // matrices exactly and rounding would otherwise look like a teleport.
        b.lastWorld = t.localToWorld();
    }
}

}  // namespace eng
