// After a step: which collider pairs started touching, and the hooks for them.
#include <algorithm>

#include "engine/physics/physics_impl.h"

namespace eng {

namespace {
uint64_t PairKey(uint32_t older, uint32_t newer) {
    return (static_cast<uint64_t>(older) << 32) | newer;
}

bool Live(const Collider* c) {
    if (!c || !c->enabled()) return false;
    const GameObject& go = c->gameObject();
    return !go.destroying() && go.activeInHierarchy();
}

// Calls `f` on each enabled component of the object, stopping if the object goes inactive
// or is destroyed on the way. Indexes, because a hook may add components.
template <class F>
void CallOn(Obj target, F&& f) {
    for (size_t i = 0;; ++i) {
        GameObject* go = target.get();
        if (!go || go->destroying() || !go->activeInHierarchy()) return;
        const auto& comps = go->components();
        if (i >= comps.size()) return;
        if (comps[i]->enabled()) f(*comps[i]);
    }
}

// The collider's object, and its body's object when the collider sits on a child of it.
template <class F>
void CallOnSide(Collider& c, const Ref<Rigidbody>& body, F&& f) {
    Obj self = c.object();
    CallOn(self, f);
    if (Rigidbody* rb = body.get(); rb && !(rb->object() == self)) CallOn(rb->object(), f);
}
}  // namespace

ColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRec*>(o->getUserPointer());
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (b->direct) return b->parts.empty() ? nullptr : b->parts[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
        return b->parts[childIndex];
    return nullptr;
}

void PhysicsWorld::Impl::Begin(size_t from, size_t to) {
    const PointRef& first = points[from];
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(first.manifold);
    int j = first.point < 0 ? 0 : first.point;
    ColliderRec* c0 = ColliderOf(m->getBody0(), m->getContactPoint(j).m_index0);
    ColliderRec* c1 = ColliderOf(m->getBody1(), m->getContactPoint(j).m_index1);
    ColliderRec* a = first.flipped ? c1 : c0;
    ColliderRec* b = first.flipped ? c0 : c1;
    bool trigger = a->builtTrigger || b->builtTrigger;
    bool dynamicA = a->owner && !a->owner->applied.isKinematic;
    bool dynamicB = b->owner && !b->owner->applied.isKinematic;
    if (trigger ? !(a->owner || b->owner) : !(dynamicA || dynamicB)) return;

    Event& e = events.emplace_back();
    e.trigger = trigger;
    e.a = a->collider;
    e.b = b->collider;
    if (a->owner) e.bodyA = a->owner->rb;
    if (b->owner) e.bodyB = b->owner->rb;
    Vec3 va = a->owner ? a->owner->preStepVelocity : Vec3{};
    Vec3 vb = b->owner ? b->owner->preStepVelocity : Vec3{};
    e.relativeVelocity = vb - va;
    if (trigger) return;

    std::vector<std::pair<float, ContactPoint>> found;
    for (size_t k = from; k < to; ++k) {
        const PointRef& r = points[k];
        const btPersistentManifold* mk = dispatcher->getManifoldByIndexInternal(r.manifold);
        int lo = r.point < 0 ? 0 : r.point, hi = r.point < 0 ? mk->getNumContacts() : r.point + 1;
        for (int q = lo; q < hi; ++q) {
            const btManifoldPoint& p = mk->getContactPoint(q);
            Vec3 at = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from the manifold's second object to its first.
            Vec3 n = FromBt(p.m_normalWorldOnB);
            found.push_back({p.getDistance(), {at, r.flipped ? -n : n}});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& f : found) e.contacts.push_back(f.second);
}

void PhysicsWorld::Impl::Dispatch() {
    CollectPoints();
    FindBegins();
    CallHooks();
}

void PhysicsWorld::Impl::CollectPoints() {
    // One entry per manifold, keyed by its collider pair; a compound's manifold may hold
    // points of several parts, so it gives one entry per point.
    points.clear();
    auto add = [this](ColliderRec* c0, ColliderRec* c1, float dist, int manifold, int point) {
        if (!c0 || !c1 || c0 == c1) return;
        if (c0->owner && c0->owner == c1->owner) return;  // a body and its own trigger
        bool flipped = c0->seq > c1->seq;
        uint64_t key = flipped ? PairKey(c1->seq, c0->seq) : PairKey(c0->seq, c1->seq);
        points.push_back({key, dist, manifold, point, flipped});
    };
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound()) {
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                add(ColliderOf(o0, pt.m_index0), ColliderOf(o1, pt.m_index1), pt.getDistance(), i,
                    j);
            }
        } else {
            float dist = m->getContactPoint(0).getDistance();
            for (int j = 1; j < n; ++j) dist = std::min(dist, m->getContactPoint(j).getDistance());
            add(ColliderOf(o0, -1), ColliderOf(o1, -1), dist, i, -1);
        }
    }
    std::sort(points.begin(), points.end(), [](const PointRef& a, const PointRef& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.dist != b.dist) return a.dist < b.dist;
        return a.manifold != b.manifold ? a.manifold < b.manifold : a.point < b.point;
    });
}

void PhysicsWorld::Impl::FindBegins() {
    // A pair begins touching when its deepest point comes within the contact offset, and
    // stays touching while Bullet keeps any point for it: no flicker for resting contacts.
    touchingNext.clear();
    events.clear();
    for (size_t i = 0; i < points.size();) {
        size_t end = i;
        while (end < points.size() && points[end].key == points[i].key) ++end;
        const PointRef& first = points[i];
        bool was = std::binary_search(touching.begin(), touching.end(), first.key);
        if (was || first.dist <= kContactOffset) {
            touchingNext.push_back(first.key);
            if (!was) Begin(i, end);
        }
        i = end;
    }
    touching.swap(touchingNext);
}

void PhysicsWorld::Impl::CallHooks() {
    // Hooks last: they may switch colliders off, move bodies or destroy objects, and every
    // side is checked again just before its call.
    for (size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        if (!Live(e.a.get()) || !Live(e.b.get())) continue;
        if (e.trigger)
            CallTriggerHooks(e);
        else
            CallCollisionHooks(e);
    }
}

void PhysicsWorld::Impl::CallTriggerHooks(const Event& e) {
    Collider& b = *e.b.get();
    CallOnSide(*e.a.get(), e.bodyA, [&b](Component& c) { c.OnTriggerEnter(b); });
    if (!Live(e.a.get()) || !Live(e.b.get())) return;
    Collider& a = *e.a.get();
    CallOnSide(*e.b.get(), e.bodyB, [&a](Component& c) { c.OnTriggerEnter(a); });
}

void PhysicsWorld::Impl::CallCollisionHooks(Event& e) {
    Collision toB;  // what b hears about a
    toB.collider = e.a.get();
    toB.rigidbody = e.bodyA.get();
    toB.gameObject = e.a.get()->object();
    toB.contacts = e.contacts;
    for (ContactPoint& p : toB.contacts) p.normal = -p.normal;
    toB.relativeVelocity = -e.relativeVelocity;
    Collision toA;
    toA.collider = e.b.get();
    toA.rigidbody = e.bodyB.get();
    toA.gameObject = e.b.get()->object();
    toA.contacts = std::move(e.contacts);
    toA.relativeVelocity = e.relativeVelocity;
    CallOnSide(*e.a.get(), e.bodyA, [&toA](Component& c) { c.OnCollisionEnter(toA); });
    if (!Live(e.a.get()) || !Live(e.b.get())) return;
    CallOnSide(*e.b.get(), e.bodyB, [&toB](Component& c) { c.OnCollisionEnter(toB); });
}

}  // namespace eng
