// The Stage's UI tweens and delayed calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "uikit/tween.h"

namespace ui::detail {

struct TweenRec {
    uint64_t id = 0;
    TweenValue from, to, value;
    float duration = 0, delay = 0;
    double elapsed = 0;
    Ease ease = Ease::QuadOut;
    // Tells a tween that never had a target from one whose target has died; `target` is expired in
    // both cases.
    bool hasTarget = false;
    std::weak_ptr<const GObject> target;
    // Still comparable after `target` expires, when the weak pointer can no longer give an
    // address; lock `target` before using the object.
    const GObject* targetPtr = nullptr;
    std::function<void(const TweenValue&)> onUpdate;
    std::function<void()> onComplete;
    uint64_t startFrame = 0;
    bool dead = false;
};

class TweenManager {
public:
    uint64_t Add(TweenValue from, TweenValue to, float duration, uint64_t frame);
    TweenRec* Find(uint64_t id);
    void Kill(uint64_t id, bool complete);
    void KillTarget(const GObject* target, bool complete);
    bool HasTarget(const GObject* target) const;
    // Advances every tween made before `frame`.
    void Tick(float dt, uint64_t frame);
    size_t count() const;

private:
    void Finish(TweenRec& t);
    // Held by pointer so that a TweenRec keeps its address when the vector grows.
    std::vector<std::unique_ptr<TweenRec>> tweens_;
    uint64_t next_ = 0;
};

}  // namespace ui::detail
