/*
 * Queues actions under a mutex and runs them in batches on update.
 */
#include "adsdk/event_executor.h"

namespace ads {

void EventExecutor::ExecuteInUpdate(std::function<void()> action) {
    if (!action) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(action));
}

void EventExecutor::Update() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping empties the queue under the lock; the actions then run unlocked, so one may
        // queue another without deadlock.
        batch.swap(queue_);
    }
    for (auto& action : batch) action();
}

size_t EventExecutor::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace ads
