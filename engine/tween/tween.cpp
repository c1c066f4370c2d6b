/*
 * Advances timed changes to objects and runs a callback when one completes. The starters fill in a
 * Tween and queue it; Begin captures the start value, Step blends from there to the target by
 * eased progress, and Update drives Step, runs callbacks and then removes dead entries. While
 * Update runs, new tweens go to added_, so tweens_ is not reallocated under the loop, and they get
 * their first step on the next Update.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include <tweeny/easing.h>

#include "engine/render/camera.h"

namespace eng {

float Evaluate(Ease ease, float t) {
    // Makes a late frame land on the end value: 1.2 s elapsed of a 1 s tween gives 1, not 1.2.
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return tweeny::easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::QuadIn:
            return tweeny::easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::QuadInOut:
            return tweeny::easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::BackOut:
            return tweeny::easing::backOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enumeration, which is then treated as linear.
    return t;
}

namespace {
Camera* CameraOf(const Obj& o) {
    return o ? o->GetComponent<Camera>() : nullptr;
}
}  // namespace

void Tweens::Begin(Tween& t) {
    GameObject* go = t.obj.get();
    if (!go) return;
    Transform& tr = go->transform();
    switch (t.kind) {
        case Kind::Move:
        case Kind::MoveSpeed:
            t.from = tr.position();
            break;
        case Kind::LocalMove:
            t.from = tr.localPosition();
            break;
        case Kind::LocalRotate:
            t.qfrom = tr.localRotation();
            break;
        case Kind::Fov:
            if (Camera* c = CameraOf(t.obj)) t.ffrom = c->fieldOfView;
            break;
        case Kind::Delay:
            break;
    }
    // The duration needs the distance, which is known only once from is captured: 10 units at 4
    // per second take 2.5 s. A speed of zero or less gives 0, so the first step finishes the move.
    if (t.kind == Kind::MoveSpeed) t.duration = t.speed > 0 ? Distance(t.from, t.to) / t.speed : 0;
    t.started = true;
}

bool Tweens::Step(Tween& t, float dt) {
    if (t.kind != Kind::Delay && !t.obj) return true;  // its object is gone: stop silently
    // Queued tweens were begun when they were made; this serves the immediate path in MoveTo,
    // which calls Step first.
    if (!t.started) Begin(t);
    t.elapsed += dt;
    // A duration of zero or less counts as complete, which also avoids a division by zero.
    float raw = t.duration > 0 ? t.elapsed / t.duration : 1;
    float e = Evaluate(t.ease, raw);
    if (GameObject* go = t.obj.get()) {
        Transform& tr = go->transform();
        switch (t.kind) {
            case Kind::Move:
            case Kind::MoveSpeed:
                tr.SetPosition(Lerp(t.from, t.to, e));
                break;
            case Kind::LocalMove:
                tr.SetLocalPosition(Lerp(t.from, t.to, e));
                break;
            case Kind::LocalRotate:
                tr.SetLocalRotation(Quat::Slerp(t.qfrom, t.qto, e));
                break;
            case Kind::Fov:
                if (Camera* c = CameraOf(t.obj)) c->fieldOfView = Lerp(t.ffrom, t.fto, e);
                break;
            case Kind::Delay:
                break;
        }
    }
    // Tests raw progress rather than the eased value, because BackOut passes 1 before it settles.
    return raw >= 1.0f;
}

TweenId Tweens::MoveTo(Obj obj, Vec3 target, float duration, std::function<void()> done,
                       Ease ease) {
    Tween t{};
    t.kind = Kind::Move;
    t.obj = obj;
    t.to = target;
    t.duration = duration;
    t.ease = ease;
    t.done = std::move(done);
    t.id = nextId_++;
    TweenId id = t.id;
    // Nothing is queued on this path, and done runs before the caller has received the id.
    if (duration <= 0) {
        // Takes effect at once, as a zero-length tween would on its first update.
        Step(t, 0);
        if (t.done) t.done();
        return id;
    }
    Begin(t);
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return id;
}

TweenId Tweens::MoveToAtSpeed(Obj obj, Vec3 target, float speed, std::function<void()> done) {
    Tween t{};
    t.kind = Kind::MoveSpeed;
    t.obj = obj;
    t.to = target;
    t.speed = speed;
    // The 0 is a placeholder: Add calls Begin, which works out the duration from distance and
    // speed.
    return Add(std::move(t), 0, Ease::Linear, std::move(done));
}

TweenId Tweens::LocalMoveTo(Obj obj, Vec3 target, float duration, std::function<void()> done,
                            Ease ease) {
    Tween t{};
    t.kind = Kind::LocalMove;
    t.obj = obj;
    t.to = target;
    return Add(std::move(t), duration, ease, std::move(done));
}

TweenId Tweens::LocalRotateTo(Obj obj, Vec3 euler, float duration, std::function<void()> done,
                              Ease ease) {
    Tween t{};
    t.kind = Kind::LocalRotate;
    t.obj = obj;
    t.qto = Quat::Euler(euler);
    return Add(std::move(t), duration, ease, std::move(done));
}

TweenId Tweens::FieldOfViewTo(Obj cameraObject, float fov, float duration,
                              std::function<void()> done, Ease ease) {
    Tween t{};
    t.kind = Kind::Fov;
    t.obj = cameraObject;
    t.fto = fov;
    return Add(std::move(t), duration, ease, std::move(done));
}

// Starts a tween whose kind and target are set; tweens made during Update join after it.
TweenId Tweens::Add(Tween t, float duration, Ease ease, std::function<void()> done) {
    t.duration = duration;
    t.ease = ease;
    t.done = std::move(done);
    t.id = nextId_++;
    // Begun at the call rather than on the first Update, so the blend starts from the object's
    // state at the time of asking.
    Begin(t);
    TweenId id = t.id;
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return id;
}

TweenId Tweens::DelayedCall(float delay, std::function<void()> fn) {
    Tween t{};
    t.kind = Kind::Delay;
    t.duration = delay;
    t.ease = Ease::Linear;
    t.done = std::move(fn);
    t.id = nextId_++;
    // A delay has no start value to capture, so Begin is skipped. Even a zero delay waits for the
    // next Update.
    t.started = true;
    TweenId id = t.id;
    (updating_ ? added_ : tweens_).push_back(std::move(t));
    return id;
}

void Tweens::Kill(TweenId id) {
    // Entries are only marked, since a callback may call this while Update is walking the list;
    // the end of Update removes them. Their done is not called.
    for (auto& t : tweens_)
        if (t.id == id) t.dead = true;
    for (auto& t : added_)
        if (t.id == id) t.dead = true;
}

void Tweens::KillAll() {
    for (auto& t : tweens_) t.dead = true;
    for (auto& t : added_) t.dead = true;
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (auto& t : tweens_) n += t.dead ? 0 : 1;
    for (auto& t : added_) n += t.dead ? 0 : 1;
    return n;
}

void Tweens::Update(float dt) {
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        if (Step(tweens_[i], dt)) {
            // Marked before the callback, so activeCount no longer includes this tween when done
            // runs.
            tweens_[i].dead = true;
            // The callback may start or kill tweens (KillAll included).
            auto done = std::move(tweens_[i].done);
            // Step also returns true when the object is gone, so this check keeps done from
            // running in that case.
            bool hadObject = tweens_[i].kind == Kind::Delay || static_cast<bool>(tweens_[i].obj);
            if (done && hadObject) done();
        }
    }
    updating_ = false;
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
        tweens_.end());
    // A tween made and killed within the same Update is dropped here without ever being stepped.
    for (auto& t : added_)
        if (!t.dead) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace eng
