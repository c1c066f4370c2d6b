// The World owns every GameObject and runs their lifecycle: creation, start, update, timed
// calls, routines and destruction at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace eng {

// Calls from layers above the engine that run among component updates: (order, call), sorted
// by order.
using UpdateHooks = std::vector<std::pair<int, std::function<void()>>>;

class World {
public:
    // `time` is the engine's game clock: delayed destroys, timed calls and routines run on it.
    World(Engine* engine, const Time& time);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Obj CreateObject(std::string name, Obj parent = {});
    // The object and its children leave at the end of the frame (or after `delay` seconds of game
    // time). From the call on they get no updates and no contacts.
    void Destroy(Obj obj, float delay = 0);
    void DontDestroyOnLoad(Obj obj);
    bool IsPersistent(Obj obj) const;

    // First object in creation order that is active in the hierarchy and has the tag.
    Obj FindWithTag(std::string_view tag) const;
    Obj FindByName(std::string_view name) const;
    std::vector<Obj> FindAllWithTag(std::string_view tag) const;
    // Every component of type T on an active object, in creation order.
    template <class T>
    std::vector<T*> FindActive() const;
    // Every live component that is a T (or derives from one), in creation order. Built on the
    // first call for a T and kept up to date as components come and go, so scans made every
    // frame (renderers, panels, cameras) test no types.
    template <class T>
    const std::vector<Component*>& ComponentsOf() const;
    size_t objectCount() const { return live_; }

    Engine& engine() const { return *engine_; }

    // ---- driven by the engine's frame loop ----
    // Batches let a prefab or scene create its whole tree before any Awake runs.
    void BeginBatch();
    void EndBatch();
    void RunStarts();
    // Component updates in ascending update order, each hook before the components of a
    // greater order.
    void RunUpdates(const UpdateHooks& hooks);
    void RunTimers(double now);
    void FlushDestroyed(double now);
    // Destroys every object that is not marked to survive scene changes, at once.
    void DestroyAllButPersistent();

    // Internal: used by Obj, GameObject and Component.
    // Changes whenever an object's active flag or parent changes (cached activity).
    uint64_t activityEpoch() const { return activityEpoch_; }
    void BumpActivity() { ++activityEpoch_; }
    GameObject* Resolve(uint32_t index, uint32_t gen) const;
    void OnComponentAdded(Component* c);
    void AddTimer(Component* owner, std::function<void()> fn, double delay, double period);
    void CancelTimers(Component* owner);
    void AddRoutine(Component* owner, std::function<float()> step);
    void NotifyActiveChanged(GameObject* root, bool wasActive);
    template <class F>
    void ForEachComponent(F&& f) const {
        for (Component* c : components_)
            if (c) f(c);
    }

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t gen = 1;
    };
    struct Timer {
        Obj owner;
        Component* component;
        std::function<void()> fn;
        double due;
        double period;  // <= 0: one-shot
        bool cancelled = false;
    };
    struct Routine {
        Obj owner;
        std::function<float()> step;
        double due;
        uint64_t frame;  // a wait of 0 resumes on a later frame, never the same one
    };
    struct PendingDestroy {
        Obj obj;
        double due;
    };
    // Components of one type, for ComponentsOf.
    struct Kind {
        bool (*matches)(Component*) = nullptr;  // null: not asked for yet in this world
        std::vector<Component*> items;
    };
    static size_t NextKindId();
    template <class T>
    static size_t KindId() {
        static const size_t id = NextKindId();
        return id;
    }
    Kind& BuildKind(size_t id, bool (*matches)(Component*)) const;
    void MarkDestroying(GameObject* go);
    void DestroyNow(GameObject* go);
    void CallAwake(Component* c);

    Engine* engine_;
    const Time* time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Component*> components_;  // live components in creation order (nullptr = removed)
    std::vector<Component*> updateList_;  // sorted by (updateOrder, seq)
    mutable std::vector<Kind> kinds_;     // by KindId
    bool updateListDirty_ = false;
    uint64_t activityEpoch_ = 1;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    int batchDepth_ = 0;
    std::vector<Timer> timers_;
    std::vector<Routine> routines_;
    std::vector<PendingDestroy> pendingDestroy_;
    uint64_t nextSeq_ = 1;
    uint64_t frameCounter_ = 0;
    size_t live_ = 0;
};

template <class T>
const std::vector<Component*>& World::ComponentsOf() const {
    size_t id = KindId<T>();
    if (id < kinds_.size() && kinds_[id].matches) return kinds_[id].items;
    return BuildKind(id, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }).items;
}

template <class T>
std::vector<T*> World::FindActive() const {
    std::vector<T*> out;
    for (Component* c : ComponentsOf<T>())
        if (c->gameObject().activeInHierarchy() && !c->gameObject().destroying())
            out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace eng
