/*
 * Keeps listeners in one table, by event name, and gives each an id that its Subscription uses to
 * find and remove it. The bus owns the table and subscriptions hold it weakly, so a handle left
 * over after the bus does nothing. Broadcast goes through a copy and checks the live table before
 * each call.
 */
#include "engine/events/event_bus.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

EventBus::Subscription& EventBus::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the listener this handle had before it takes over the other's.
        Reset();
        table_ = std::move(other.table_);
        name_ = std::move(other.name_);
        id_ = other.id_;
        other.table_.reset();
        other.id_ = 0;
    }
    return *this;
}

void EventBus::Subscription::Reset() {
    if (std::shared_ptr<Table> table = table_.lock()) {
        auto it = table->listeners.find(name_);
        if (it != table->listeners.end()) {
            std::erase_if(it->second, [this](const Entry& e) { return e.id == id_; });
            if (it->second.empty()) table->listeners.erase(it);
        }
    }
    table_.reset();
    id_ = 0;
}

bool EventBus::Subscription::active() const {
    std::shared_ptr<Table> table = table_.lock();
    if (!table) return false;
    auto it = table->listeners.find(name_);
    return it != table->listeners.end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [this](const Entry& e) { return e.id == id_; });
}

EventBus::Subscription EventBus::AddListener(std::string_view name, Listener listener) {
    uint64_t id = table_->nextId++;
    auto it = table_->listeners.find(name);
    if (it == table_->listeners.end())
        it = table_->listeners.emplace(std::string(name), std::vector<Entry>{}).first;
    // Shared, so Broadcast's copy keeps a function alive while it ends its own subscription.
    it->second.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return Subscription(table_, std::string(name), id);
}

bool EventBus::Broadcast(std::string_view name) {
    auto it = table_->listeners.find(name);
    if (it == table_->listeners.end() || it->second.empty()) {
        Log::Error("EventBus",
                   std::string("Broadcast of an event nobody listens to: ") + std::string(name));
        return false;
    }
    // A copy, as a listener may add or end listeners while we go; each is asked again whether
    // it still listens before it is called.
    std::vector<Entry> copy = it->second;
    // An owned copy, since name may view a string that a listener destroys.
    std::string key(name);
    for (const Entry& e : copy) {
        // Looked up anew each turn, as ending a name's last listener erases its map entry. With A
        // and B in the copy, if A ends B and adds C, B is skipped and C waits for the next
        // broadcast.
        auto now = table_->listeners.find(key);
        if (now == table_->listeners.end()) break;
        bool listening = std::any_of(now->second.begin(), now->second.end(),
                                     [&](const Entry& n) { return n.id == e.id; });
        if (listening) (*e.listener)();
    }
    return true;
}

size_t EventBus::ListenerCount(std::string_view name) const {
    auto it = table_->listeners.find(name);
    return it == table_->listeners.end() ? 0 : it->second.size();
}

}  // namespace eng
