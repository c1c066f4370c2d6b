// String-keyed publish/subscribe with no-argument listeners, called synchronously in the order
// they were added. A listener lives as long as the Subscription its adding returned, so an
// object that keeps the handle as a member can never be called after it is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class EventBus {
    struct Table;

public:
    using Listener = std::function<void()>;

    // Ends its listener when destroyed or reset; safe to outlive the bus.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset();
        bool active() const;

    private:
        friend class EventBus;
        Subscription(std::weak_ptr<Table> table, std::string name, uint64_t id)
            : table_(std::move(table)), name_(std::move(name)), id_(id) {}
        std::weak_ptr<Table> table_;
        std::string name_;
        uint64_t id_ = 0;
    };

    [[nodiscard]] Subscription AddListener(std::string_view name, Listener listener);
    // Calls every listener of the name in order; one ended by an earlier listener of the same
    // broadcast is not called. Returns false (and logs an error) when the name has no listener.
    bool Broadcast(std::string_view name);
    size_t ListenerCount(std::string_view name) const;

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Listener> listener;
    };
    struct Table {
        std::map<std::string, std::vector<Entry>, std::less<>> listeners;
        uint64_t nextId = 1;
    };
    std::shared_ptr<Table> table_ = std::make_shared<Table>();
};

}  // namespace eng
