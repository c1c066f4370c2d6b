#pragma once

#include <memory>

namespace eng {

// Keeps an owned hook in the frame: when the handle ends (or is Reset) the hook stops running
// and leaves the engine's list at the end of that phase's run.
class HookHandle {
public:
    HookHandle() = default;
    void Reset() { token_.reset(); }
    bool active() const { return token_ != nullptr; }

private:
    friend class Engine;
    explicit HookHandle(std::shared_ptr<void> token) : token_(std::move(token)) {}
    std::shared_ptr<void> token_;
};

}  // namespace eng
