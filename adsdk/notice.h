// A notice an ad raises: handlers are added with +=. Adding and raising are safe from any
// thread; a raise calls the handlers it found, outside the lock, in the order added.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace ads {

template <class... Args>
class Notice {
public:
    using Handler = std::function<void(Args...)>;

    Notice& operator+=(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.clear();
    }
    void Raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace ads
