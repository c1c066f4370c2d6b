/*
 * Implements object handles, the transform hierarchy, and the active and enabled state of objects
 * and components. Transforms store local values; the world matrix is cached and rebuilt on demand,
 * while setters flag the subtree below them as stale. A change of active flag or parent advances
 * the world's activity epoch, then compares the state before and after to decide whether enable or
 * disable hooks are due. Component registration, timers and routines are handed on to the World.
 */
#include "engine/core/object.h"

#include "engine/core/world.h"

namespace eng {

GameObject* Obj::get() const {
    return world_ ? world_->Resolve(index_, gen_) : nullptr;
}

// ---- Transform ----

void Transform::MarkDirty() {
    if (dirty_) return;  // children of a dirty transform are dirty already
    dirty_ = true;
    for (const Obj& c : children_)
        if (GameObject* go = c.get()) go->transform_.MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    // Clearing the flag gets past MarkDirty's early return, so the children are visited even if
    // this transform was dirty already.
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::localToWorld() const {
    // Rebuilding goes through the parent first, so a clean transform implies clean ancestors.
    // MarkDirty's early return relies on that.
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        if (GameObject* p = parent_.get())
            world_ = p->transform_.localToWorld() * local;
        else
            world_ = local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    return localToWorld().Translation();
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Walks up to the root, putting the parent's rotation on the left at each step. Scale plays no
    // part, as the matrix is not used.
    for (GameObject* p = parent_.get(); p; p = p->transform_.parent_.get())
        q = p->transform_.localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotations between levels: a local scale of 2 under a
    // parent scale of 3 gives 6.
    Vec3 s = localScale_;
    for (GameObject* p = parent_.get(); p; p = p->transform_.parent_.get())
        s = Scale(s, p->transform_.localScale_);
    return s;
}

void Transform::SetPosition(Vec3 world) {
    if (GameObject* p = parent_.get())
        SetLocalPosition(p->transform_.localToWorld().InverseAffine().MultiplyPoint(world));
    else
        SetLocalPosition(world);
}

void Transform::SetRotation(Quat world) {
    if (GameObject* p = parent_.get())
        SetLocalRotation(p->transform_.rotation().Inverse() * world);
    else
        SetLocalRotation(world);
}

void Transform::SetParent(Obj parent, bool keepWorld) {
    // World placement and activity have to be read while the old parent is still linked.
    Vec3 wpos = position();
    Quat wrot = rotation();
    Vec3 wscale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (GameObject* old = parent_.get()) {
        auto& ch = old->transform_.children_;
        for (size_t i = 0; i < ch.size(); ++i)
            if (ch[i] == owner_->handle()) {
                ch.erase(ch.begin() + static_cast<long>(i));
                break;
            }
    }
    parent_ = parent;
    // Without the new epoch, the check at the end would get the answer cached under the old
    // parent.
    owner_->world_->BumpActivity();
    if (GameObject* np = parent.get()) np->transform_.children_.push_back(owner_->handle());
    dirty_ = false;
    MarkDirty();
    if (keepWorld) {
        SetPosition(wpos);
        SetRotation(wrot);
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3::One();
        // A zero parent scale cannot be divided out, so that axis takes the world value as it is.
        // Otherwise a world scale of 6 under a parent scale of 3 becomes a local 2.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)});
    }
    if (wasActive != owner_->activeInHierarchy())
        owner_->world().NotifyActiveChanged(owner_, wasActive);
}

Obj Transform::Find(std::string_view path) const {
    if (path.empty() || path == ".") return owner_->handle();
    // For "a/b/c" the head is "a" and the recursion gets "b/c". If the first child named "a" lacks
    // the rest, the search goes on to later siblings of that name.
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const Obj& c : children_) {
        GameObject* go = c.get();
        if (go && go->name() == head) {
            if (slash == std::string_view::npos) return c;
            Obj found = go->transform_.Find(path.substr(slash + 1));
            if (found) return found;
        }
    }
    return {};
}

// ---- GameObject ----

GameObject::GameObject(World* w, uint32_t index, uint32_t gen, std::string name)
    : world_(w), index_(index), gen_(gen), name_(std::move(name)) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

Obj GameObject::handle() const {
    return Obj(world_, index_, gen_);
}

Engine& GameObject::engine() const {
    return world_->engine();
}

bool GameObject::activeInHierarchy() const {
    // Asked for every component every frame, and changed rarely: kept until any object's
    // active flag or parent changes.
    uint64_t epoch = world_->activityEpoch();
    if (activeEpoch_ != epoch) {
        const GameObject* parent = transform_.parent_.get();
        activeCached_ = activeSelf_ && (!parent || parent->activeInHierarchy());
        activeEpoch_ = epoch;
    }
    return activeCached_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips. Under an inactive parent both readings are false, so no hooks
    // run.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    world_->BumpActivity();
    if (was != activeInHierarchy()) world_->NotifyActiveChanged(this, was);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Must be set before registration, which may run Awake at once.
    raw->object_ = this;
    components_.push_back(std::move(c));
    world_->OnComponentAdded(raw);
    return raw;
}

// ---- Component ----

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before Awake only the flag changes; World::CallAwake reads it later and decides about
    // OnEnable itself.
    if (object_->activeInHierarchy() && awoken_) {
        if (e)
            OnEnable();
        else
            OnDisable();
    }
}

void Component::Invoke(std::function<void()> fn, float delay) {
    world().AddTimer(this, std::move(fn), delay, 0);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    // A period of 0 marks a one-shot timer, so a period of zero or less becomes one millisecond.
    world().AddTimer(this, std::move(fn), delay, period > 0 ? period : 1e-3);
}

void Component::CancelInvokes() {
    world().CancelTimers(this);
}

void Component::StartRoutine(std::function<float()> step) {
    world().AddRoutine(this, std::move(step));
}

}  // namespace eng
