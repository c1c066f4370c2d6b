// What the engine's own files do to the World beyond its public calls: handles resolve, objects
// and components report changes and add timed calls, loaders batch a tree's creation, the
// renderer walks the components and the frame loop drives the lifecycle. Game code and the
// layers above use World's public calls only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/world.h"

namespace eng::detail {

struct WorldInternals {
    static GameObject* Resolve(const World& w, uint32_t index, uint32_t gen) {
        return w.Resolve(index, gen);
    }
    static uint64_t activityEpoch(const World& w) { return w.activityEpoch(); }
    static void BumpActivity(World& w) { w.BumpActivity(); }
    static void NotifyActiveChanged(World& w, GameObject* root, bool wasActive) {
        w.NotifyActiveChanged(root, wasActive);
    }
    static void OnComponentAdded(World& w, Component* c) { w.OnComponentAdded(c); }
    static void AddTimer(World& w, Component* owner, std::function<void()> fn, double delay,
                         double period) {
        w.AddTimer(owner, std::move(fn), delay, period);
    }
    static void CancelTimers(World& w, Component* owner) { w.CancelTimers(owner); }
    static void AddRoutine(World& w, Component* owner, std::function<float()> step) {
        w.AddRoutine(owner, std::move(step));
    }
    template <class F>
    static void ForEachComponent(const World& w, F&& f) {
        w.ForEachComponent(std::forward<F>(f));
    }

    static void BeginBatch(World& w) { w.BeginBatch(); }
    static void EndBatch(World& w) { w.EndBatch(); }
    static void RunStarts(World& w) { w.RunStarts(); }
    static void RunUpdates(World& w, const UpdateHooks& hooks) { w.RunUpdates(hooks); }
    static void RunTimers(World& w, double now) { w.RunTimers(now); }
    static void FlushDestroyed(World& w, double now) { w.FlushDestroyed(now); }
    static void DestroyAllButPersistent(World& w) { w.DestroyAllButPersistent(); }
};

}  // namespace eng::detail
