// Callback lists: handlers are combined with +=, raising calls each in the order added, and
// raising an empty list does nothing. Lists are values, so "read, combine, write back" works.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/ads/adv_types.h"

namespace game {

class IAdv;

template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;

    CallbackList() = default;
    // A list of one handler, as in `AdvLoadEvent e = handler;`.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, CallbackList>>>
    CallbackList(F handler) {  // NOLINT: implicit on purpose
        Handler h(std::move(handler));
        if (h) handlers_.push_back(std::move(h));
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    CallbackList& operator+=(F handler) {
        Handler h(std::move(handler));
        if (h) handlers_.push_back(std::move(h));
        return *this;
    }
    CallbackList& operator+=(const CallbackList& other) {
        handlers_.insert(handlers_.end(), other.handlers_.begin(), other.handlers_.end());
        return *this;
    }
    // Handlers may change the list they are raised from; this raise keeps the handlers it began
    // with.
    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<Handler> copy = handlers_;
        for (auto& h : copy) h(args...);
    }
    void operator()(Args... args) const { Raise(args...); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    explicit operator bool() const { return !empty(); }

private:
    std::vector<Handler> handlers_;
};

// A module has finished starting the SDK.
using AdvInitializationEvent = CallbackList<IAdv&, bool, const std::string&>;
// A load of that format ended; true when an ad is now ready.
using AdvLoadEvent = CallbackList<AdvType, bool>;
// A full-screen rewarded ad of that format ended; true when the viewer earned the reward.
using AdvRewardEvent = CallbackList<AdvType, bool>;
// A full-screen rewarded ad of that format was closed before it earned its reward (a format
// for which a close is no outcome, so RewardEvent says nothing).
using AdvClosedEvent = CallbackList<AdvType>;

}  // namespace game
