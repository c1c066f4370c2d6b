// Engine tweens: timed moves, rotations, field-of-view changes and delayed calls.
//
// Default easing is quadratic out; speed-based moves are linear. KillAll() stops every engine
// tween and delayed call at once without completing them; it does not touch timed calls,
// routines or UI tweens. Tweens on a destroyed object stop silently.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Camera;

enum class Ease : uint8_t { Linear, QuadOut, QuadIn, QuadInOut, BackOut };

using TweenId = uint64_t;

class Tweens {
public:
    // World position to `target` over `duration` seconds (0: at once, on this call).
    TweenId MoveTo(Obj obj, Vec3 target, float duration, std::function<void()> done = {},
                   Ease ease = Ease::QuadOut);
    // World position to `target` at `speed` units per second, linear.
    TweenId MoveToAtSpeed(Obj obj, Vec3 target, float speed, std::function<void()> done = {});
    TweenId LocalMoveTo(Obj obj, Vec3 target, float duration, std::function<void()> done = {},
                        Ease ease = Ease::QuadOut);
    // Local rotation to Euler angles, the shortest way.
    TweenId LocalRotateTo(Obj obj, Vec3 eulerDegrees, float duration,
                          std::function<void()> done = {}, Ease ease = Ease::QuadOut);
    TweenId FieldOfViewTo(Obj cameraObject, float fov, float duration,
                          std::function<void()> done = {}, Ease ease = Ease::QuadOut);
    // Calls fn after `delay` seconds of unscaled time.
    TweenId DelayedCall(float delay, std::function<void()> fn);
    void Kill(TweenId id);
    void KillAll();
    size_t activeCount() const;

    // Advanced by the engine once per frame.
    void Update(float unscaledDelta);

private:
    enum class Kind : uint8_t { Move, MoveSpeed, LocalMove, LocalRotate, Fov, Delay };
    struct Tween {
        TweenId id;
        Kind kind;
        Obj obj;
        Vec3 from, to;
        Quat qfrom, qto;
        float ffrom = 0, fto = 0;
        float duration = 0, elapsed = 0, speed = 0;
        Ease ease = Ease::QuadOut;
        bool started = false;
        std::function<void()> done;
        bool dead = false;
    };
    TweenId Add(Tween t, float duration, Ease ease, std::function<void()> done);
    void Begin(Tween& t);
    bool Step(Tween& t, float dt);  // true when finished
    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
    bool updating_ = false;
    std::vector<Tween> added_;
};

float Evaluate(Ease ease, float t);

}  // namespace eng
