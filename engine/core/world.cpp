/*
 * Stores objects in reusable slots and runs their components through awake, start, update, timers
 * and destruction. Adding a component registers it in several lists at once; RunStarts has to
 * reach it before RunUpdates will update it. Destruction is deferred: Destroy marks and queues,
 * and FlushDestroyed later removes what is due. Hooks and callbacks can change these lists while
 * they are being walked, so the loops work on swapped-out copies, indices or entries set to null,
 * and tidy up afterwards.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

// Keeps the address of the clock, not a copy, so the Time object must outlive the world.
World::World(Engine* engine, const Time& time) : engine_(engine), time_(&time) {}

World::~World() {
    // Tear down roots first so OnDestroy hooks still see a consistent tree.
    for (auto& s : slots_)
        if (s.object && !s.object->transform_.parent_) MarkDestroying(s.object.get());
    // Runs after the marking pass, so an OnDestroy hook in one tree already finds the other trees
    // marked, and the tag and name searches skip them.
    for (auto& s : slots_)
        if (s.object && !s.object->transform_.parent_) DestroyNow(s.object.get());
}

GameObject* World::Resolve(uint32_t index, uint32_t gen) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    // The generation tells apart successive objects in one slot: a handle made at generation 3
    // stops resolving once the slot has moved on to 4.
    return s.gen == gen ? s.object.get() : nullptr;
}

Obj World::CreateObject(std::string name, Obj parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // The constructor is private and open to World as a friend, which std::make_unique is not.
    s.object.reset(new GameObject(this, index, s.gen, std::move(name)));
    ++live_;
    Obj h = s.object->handle();
    // Passing false keeps the fresh local values, so the object starts at its parent's origin
    // rather than at the world's.
    if (parent) s.object->transform_.SetParent(parent, false);
    return h;
}

void World::Destroy(Obj obj, float delay) {
    GameObject* go = obj.get();
    if (!go || go->destroying_) return;
    // A delayed destroy leaves the object unmarked until it is due, so it may be queued twice. The
    // earlier entry wins, and the later one then finds an empty handle.
    if (delay <= 0) MarkDestroying(go);
    pendingDestroy_.push_back({obj, time_->time + std::max(0.0f, delay)});
}

void World::MarkDestroying(GameObject* go) {
    if (go->destroying_) return;
    go->destroying_ = true;
    for (const Obj& c : go->transform_.children_)
        if (GameObject* child = c.get()) MarkDestroying(child);
}

void World::DontDestroyOnLoad(Obj obj) {
    GameObject* go = obj.get();
    if (!go) return;
    // Only roots survive on their own; a child goes with its root.
    if (go->transform_.parent_) go->transform_.SetParent({}, true);
    go->dontDestroyOnLoad_ = true;
}

bool World::IsPersistent(Obj obj) const {
    GameObject* go = obj.get();
    while (go && go->transform_.parent_) go = go->transform_.parent_.get();
    // The root's flag alone decides; one set on an object that was later given a parent has no
    // effect while it stays there.
    return go && go->dontDestroyOnLoad_;
}

Obj World::FindWithTag(std::string_view tag) const {
    // Searches in slot order, which is not creation order once freed slots have been reused.
    for (const auto& s : slots_)
        if (s.object && !s.object->destroying_ && s.object->tag_ == tag &&
            s.object->activeInHierarchy())
            return s.object->handle();
    return {};
}

Obj World::FindByName(std::string_view name) const {
    // Unlike the tag searches, this one also finds inactive objects.
    for (const auto& s : slots_)
        if (s.object && !s.object->destroying_ && s.object->name_ == name)
            return s.object->handle();
    return {};
}

std::vector<Obj> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Obj> out;
    for (const auto& s : slots_)
        if (s.object && !s.object->destroying_ && s.object->tag_ == tag &&
            s.object->activeInHierarchy())
            out.push_back(s.object->handle());
    return out;
}

size_t World::NextKindId() {
    static size_t next = 0;
    return next++;
}

World::Kind& World::BuildKind(size_t id, bool (*matches)(Component*)) const {
    // Growing may leave gaps for ids not built yet; their null matches is why OnComponentAdded
    // tests it first.
    if (id >= kinds_.size()) kinds_.resize(id + 1);
    Kind& kind = kinds_[id];
    kind.matches = matches;
    // Appends without clearing, so a second call for the same id would list the components twice.
    // Later arrivals are added by OnComponentAdded.
    for (Component* c : components_)
        if (c && matches(c)) kind.items.push_back(c);
    return kind;
}

void World::OnComponentAdded(Component* c) {
    c->seq_ = nextSeq_++;
    components_.push_back(c);
    // Registration comes before Awake, so a component is already in the lists when its own Awake
    // runs.
    for (Kind& kind : kinds_)
        if (kind.matches && kind.matches(c)) kind.items.push_back(c);
    updateList_.push_back(c);
    updateListDirty_ = true;
    pendingStart_.push_back(c);
    if (batchDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        CallAwake(c);
}

void World::CallAwake(Component* c) {
    if (c->awoken_) return;
    // Set before the call so that a nested attempt cannot wake it again. Awake runs on inactive
    // objects too; their OnEnable waits for NotifyActiveChanged or SetEnabled.
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && c->object_->activeInHierarchy() && !c->object_->destroying_) c->OnEnable();
}

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    // Batches nest, and the outermost end does the waking: depth 2 to 1 returns, 1 to 0 goes on.
    if (--batchDepth_ > 0) return;
    std::vector<Component*> awake;
    // The depth is 0 by now, so a component added by one of these Awakes wakes immediately instead
    // of joining the list.
    awake.swap(pendingAwake_);
    for (Component* c : awake)
        if (c) CallAwake(c);
}

void World::RunStarts() {
    std::vector<Component*> pending;
    // Swapping gives the loop a list of its own. Components added by a Start, and those put back
    // below, wait for the next call.
    pending.swap(pendingStart_);
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c || c->started_) continue;
        if (c->object_->destroying_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts once it is first active
            continue;
        }
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates(const UpdateHooks& hooks) {
    if (updateListDirty_) {
        // Nulls have to go before sorting, because the comparison dereferences its arguments.
        updateList_.erase(std::remove(updateList_.begin(), updateList_.end(), nullptr),
                          updateList_.end());
        // Components are appended in creation order, so the list is a sorted run followed by
        // the newcomers: sort those and merge them in (an update order never changes).
        auto before = [](Component* a, Component* b) {
            int oa = a->updateOrder(), ob = b->updateOrder();
            return oa != ob ? oa < ob : a->seq_ < b->seq_;
        };
        // With orders 0, 0, 5 and a newcomer of order 0, the sorted run is the first three; the
        // merge puts the newcomer third, as its higher seq_ loses the tie.
        auto sortedEnd = std::is_sorted_until(updateList_.begin(), updateList_.end(), before);
        std::sort(sortedEnd, updateList_.end(), before);
        std::inplace_merge(updateList_.begin(), sortedEnd, updateList_.end(), before);
        updateListDirty_ = false;
    }
    size_t hook = 0;
    // Components added during this loop wait for their Start in the next frame.
    size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c) continue;
        // Hooks must come in ascending order. A hook at 10 runs after components of order 10 and
        // before the first one above it, even if that component is inactive.
        int order = c->updateOrder();
        while (hook < hooks.size() && hooks[hook].first < order) hooks[hook++].second();
        if (!c->started_ || c->object_->destroying_ || !c->isActiveAndEnabled()) continue;
        c->Update();
        if (!c->updates_) {
            // Renderers, colliders and the like: dropped at the next tidy-up of the list.
            updateList_[i] = nullptr;
            updateListDirty_ = true;
        }
    }
    while (hook < hooks.size()) hooks[hook++].second();
    ++frameCounter_;
}

void World::AddTimer(Component* owner, std::function<void()> fn, double delay, double period) {
    timers_.push_back({owner->object(), owner, std::move(fn), time_->time + delay, period});
}

void World::CancelTimers(Component* owner) {
    // Marks without erasing, since a timer callback may call this while RunTimers holds indices
    // into the list.
    for (auto& t : timers_)
        if (t.component == owner) t.cancelled = true;
}

void World::AddRoutine(Component* owner, std::function<float()> step) {
    float wait = step();
    if (wait < 0) return;
    // Storing the frame number stops RunTimers from stepping the routine again in this frame, even
    // when the wait is 0.
    routines_.push_back({owner->object(), std::move(step), time_->time + wait, time_->frameCount});
}

void World::RunTimers(double now) {
    // Due timers fire in order of due time; ties keep the order they were added in.
    for (;;) {
        // The list is scanned afresh after each call because callbacks can change it. A repeating
        // timer catches up within one call: due at 1.0 with period 0.1 and now at 1.25, it fires
        // for 1.0, 1.1 and 1.2, then stays due at 1.3.
        size_t best = timers_.size();
        for (size_t i = 0; i < timers_.size(); ++i) {
            const Timer& t = timers_[i];
            if (t.cancelled || t.due > now + 1e-9) continue;
            if (best == timers_.size() || t.due < timers_[best].due) best = i;
        }
        if (best == timers_.size()) break;
        Timer& t = timers_[best];
        GameObject* owner = t.owner.get();
        if (!owner || owner->destroying_) {
            t.cancelled = true;
            continue;
        }
        // A copy, because the callback may add timers and so move the entry it was called from.
        std::function<void()> fn = t.fn;
        if (t.period > 0)
            t.due += t.period;
        else
            t.cancelled = true;
        fn();  // may add or cancel timers; `t` may dangle from here on
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const Timer& t) { return t.cancelled || !t.owner; }),
                  timers_.end());

    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine& r = routines_[i];
        if (!r.step) continue;
        GameObject* owner = r.owner.get();
        if (!owner || owner->destroying_) {
            r.step = nullptr;
            continue;
        }
        // A routine takes at most one step per frame, so unlike a timer it does not catch up.
        // Routines started during this loop are reached by it but held back by the frame test.
        if (r.due > now + 1e-9 || r.frame == time_->frameCount) continue;
        auto step = std::move(r.step);
        float wait = step();  // may start other routines (push_back invalidates r)
        Routine& again = routines_[i];
        if (wait >= 0) {
            again.step = std::move(step);
            // Counted from now rather than from the old due time, so lateness carries over into
            // later steps.
            again.due = now + wait;
            again.frame = time_->frameCount;
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const Routine& r) { return !r.step; }),
                    routines_.end());
}

void World::NotifyActiveChanged(GameObject* root, bool wasActive) {
    bool nowActive = root->activeInHierarchy();
    if (wasActive == nowActive) return;
    // Children that are inactive themselves do not change state.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // The root is exempt because its own flag is already false when it has just been switched
        // off.
        if (go != root && !go->activeSelf_) continue;
        for (auto& c : go->components_)
            if (c->awoken_ && c->enabled_) {
                if (nowActive)
                    c->OnEnable();
                else
                    c->OnDisable();
            }
        for (const Obj& ch : go->transform_.children_)
            if (GameObject* child = ch.get()) stack.push_back(child);
    }
}

void World::FlushDestroyed(double now) {
    if (pendingDestroy_.empty()) return;
    std::vector<Obj> due;
    for (auto& p : pendingDestroy_)
        if (p.due <= now + 1e-9) due.push_back(p.obj);
    // Entries leave the queue before any hook runs, so a Destroy call made in OnDestroy safely
    // adds to it and is handled by a later flush.
    pendingDestroy_.erase(
        std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                       [now](const PendingDestroy& p) { return p.due <= now + 1e-9; }),
        pendingDestroy_.end());
    for (Obj& o : due)
        if (GameObject* go = o.get()) MarkDestroying(go);
    // Handles are resolved again here, as an object may have gone together with an ancestor
    // earlier in this loop.
    for (Obj& o : due)
        if (GameObject* go = o.get()) DestroyNow(go);
}

void World::DestroyNow(GameObject* root) {
    // Detach from the parent, then tear the subtree down leaves first.
    if (GameObject* p = root->transform_.parent_.get()) {
        auto& ch = p->transform_.children_;
        ch.erase(std::remove(ch.begin(), ch.end(), root->handle()), ch.end());
        root->transform_.parent_ = {};
        BumpActivity();
    }
    // Collects parents before their children. OnDestroy runs in that order while the whole subtree
    // still exists; the freeing below goes in reverse.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        order.push_back(go);
        for (const Obj& c : go->transform_.children_)
            if (GameObject* child = c.get()) stack.push_back(child);
    }
    for (GameObject* go : order)
        for (auto& c : go->components_)
            if (c->awoken_) c->OnDestroy();
    if (std::any_of(kinds_.begin(), kinds_.end(), [](const Kind& k) { return !k.items.empty(); })) {
        std::vector<Component*> gone;
        for (GameObject* go : order)
            for (auto& c : go->components_) gone.push_back(c.get());
        // Sorted so that the membership test for each listed component is a binary search.
        std::sort(gone.begin(), gone.end());
        for (Kind& kind : kinds_)
            kind.items.erase(
                std::remove_if(
                    kind.items.begin(), kind.items.end(),
                    [&](Component* c) { return std::binary_search(gone.begin(), gone.end(), c); }),
                kind.items.end());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : go->components_) {
            Component* raw = c.get();
            // Entries are set to null rather than erased, so positions in these lists stay put;
            // RunUpdates, RunStarts and EndBatch skip nulls.
            std::replace(components_.begin(), components_.end(), raw,
                         static_cast<Component*>(nullptr));
            std::replace(updateList_.begin(), updateList_.end(), raw,
                         static_cast<Component*>(nullptr));
            std::replace(pendingStart_.begin(), pendingStart_.end(), raw,
                         static_cast<Component*>(nullptr));
            std::replace(pendingAwake_.begin(), pendingAwake_.end(), raw,
                         static_cast<Component*>(nullptr));
            for (auto& t : timers_)
                if (t.component == raw) t.cancelled = true;
        }
        updateListDirty_ = true;
        Slot& s = slots_[go->index_];
        // Copied first, because resetting the slot frees the object that holds the index.
        uint32_t index = go->index_;
        s.object.reset();
        // From here on, old handles to this slot read as empty, even after it is reused.
        ++s.gen;
        freeSlots_.push_back(index);
        --live_;
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
}

void World::DestroyAllButPersistent() {
    // Roots are gathered before any hook runs, since a hook that creates objects could grow slots_
    // during the walk.
    std::vector<GameObject*> roots;
    for (auto& s : slots_)
        if (s.object && !s.object->transform_.parent_ && !s.object->dontDestroyOnLoad_)
            roots.push_back(s.object.get());
    for (GameObject* go : roots) MarkDestroying(go);
    for (GameObject* go : roots) DestroyNow(go);
    // Drops entries whose object has just gone; delayed destroys of surviving objects stay queued.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return !p.obj; }),
                          pendingDestroy_.end());
}

}  // namespace eng
