// Runs actions on the game thread. An action handed over from any thread runs during the
// executor's next update, never inside the call that handed it over; actions run in the order
// they were handed over. The SDK updates its executor once a frame (engine Late step).
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace ads {

class EventExecutor {
public:
    void ExecuteInUpdate(std::function<void()> action);
    // Game thread: runs what was handed over before this call. Actions handed over while it
    // runs wait for the next update.
    void Update();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace ads
