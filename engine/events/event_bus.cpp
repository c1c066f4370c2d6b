/*
 * Keeps a list of callbacks per name and runs them on the caller's stack.
 */
#include "engine/events/event_bus.h"

#include "engine/core/log.h"

namespace eng {

void EventBus::AddListener(std::string_view name, Listener listener) {
    auto it = listeners_.find(name);
    // The key string is built only for a name's first listener; the lookup itself takes the view
    // as it is.
    if (it == listeners_.end())
        it = listeners_.emplace(std::string(name), std::vector<Listener>{}).first;
    it->second.push_back(std::move(listener));
}

bool EventBus::Broadcast(std::string_view name) {
    auto it = listeners_.find(name);
    if (it == listeners_.end() || it->second.empty()) {
        Log::Error("EventBus",
                   std::string("Broadcast of an event nobody listens to: ") + std::string(name));
        return false;
    }
    // Copy: a listener may add listeners while we iterate.
    std::vector<Listener> copy = it->second;
    // A listener added during this loop is first called by the next Broadcast.
    for (auto& l : copy) l();
    return true;
}

size_t EventBus::ListenerCount(std::string_view name) const {
    auto it = listeners_.find(name);
    return it == listeners_.end() ? 0 : it->second.size();
}

}  // namespace eng
