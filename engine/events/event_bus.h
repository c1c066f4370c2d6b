// String-keyed publish/subscribe with no-argument listeners, called synchronously in the order
// they were added.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class EventBus {
public:
    using Listener = std::function<void()>;
    void AddListener(std::string_view name, Listener listener);
    // Calls every listener of the name in order. Returns false (and logs an error) when the
    // name has no listener.
    bool Broadcast(std::string_view name);
    size_t ListenerCount(std::string_view name) const;
    void Clear() { listeners_.clear(); }

private:
    std::map<std::string, std::vector<Listener>, std::less<>> listeners_;
};

}  // namespace eng
