// UI tweens and delayed calls. They run in game time on the Stage's late frame step and are
// separate from the engine's tweens: eng::Tweens::KillAll() does not stop them.
//
//   ui::GTween::To(Vec2{1, 1}, Vec2{0, 0}, 0.4f)
//       .OnUpdate([com](const ui::TweenValue& v) { com->SetScale(v.x, v.y); })
//       .OnComplete([] { ... });
//   ui::GTween::DelayedCall(1.0f).OnComplete([] { ... });
//
// A tween made during a frame starts advancing on the next frame; OnUpdate runs on every
// frame it advances (the last time with the end value), then OnComplete once.
#pragma once

#include <cstdint>
#include <functional>

#include "uikit/types.h"

namespace ui {

class GObject;

struct TweenValue {
    float x = 0, y = 0;
    Vec2 vec2() const { return {x, y}; }
};

// Handle to a running tween; operations on a finished tween do nothing.
class Tweener {
public:
    Tweener() = default;
    explicit Tweener(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }

    Tweener& SetEase(Ease ease);
    Tweener& SetDelay(float seconds);
    // Killed silently when the target is disposed.
    Tweener& SetTarget(GObject* target);
    Tweener& OnUpdate(std::function<void(const TweenValue&)> fn);
    Tweener& OnComplete(std::function<void()> fn);
    // complete: jump to the end value and run OnUpdate and OnComplete now.
    void Kill(bool complete = false);
    bool playing() const;

private:
    uint64_t id_ = 0;
};

class GTween {
public:
    static Tweener To(float start, float end, float duration);
    static Tweener To(Vec2 start, Vec2 end, float duration);
    static Tweener DelayedCall(float delay);
    static void Kill(GObject* target, bool complete = false);
    static bool IsTweening(GObject* target);
};

}  // namespace ui
