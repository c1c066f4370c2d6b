/*
 * Runs tweens and delayed calls from records held by the stage's TweenManager. GTween adds a
 * record and returns a Tweener, which holds just the id and looks the record up on each call, so a
 * handle may outlive its tween. Tick advances the records and runs their callbacks. Killing or
 * finishing only marks a record dead; Tick erases the dead ones after its loop, so callbacks can
 * add and kill tweens while the list is being walked.
 */
#include "uikit/tween.h"

#include <algorithm>

#include "uikit/internal/stage_impl.h"
#include "uikit/object.h"

namespace ui {
namespace detail {

uint64_t TweenManager::Add(TweenValue from, TweenValue to, float duration, uint64_t frame) {
    auto t = std::make_unique<TweenRec>();
    t->id = ++next_;
    t->from = from;
    t->to = to;
    t->value = from;
    t->duration = std::max(0.0f, duration);
    t->startFrame = frame;
    // Each record has its own heap allocation, so a pointer to it held during a callback stays
    // valid when the vector grows.
    tweens_.push_back(std::move(t));
    return next_;
}

TweenRec* TweenManager::Find(uint64_t id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

void TweenManager::Finish(TweenRec& t) {
    // Marked first, so a callback that kills this same tween finds nothing and cannot finish it
    // twice.
    t.dead = true;
    t.value = t.to;
    auto update = std::move(t.onUpdate);
    auto done = std::move(t.onComplete);
    if (update) update(t.value);
    if (done) done();
}

void TweenManager::Kill(uint64_t id, bool complete) {
    if (TweenRec* t = Find(id)) {
        if (complete)
            Finish(*t);
        else
            t->dead = true;
    }
}

void TweenManager::KillTarget(const GObject* target, bool complete) {
    // Indexed with the size read each round, since Finish may run callbacks that add tweens. Those
    // added for the same target are killed by this loop too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenRec& t = *tweens_[i];
        if (!t.dead && t.hasTarget && t.targetPtr == target) {
            if (complete)
                Finish(t);
            else
                t.dead = true;
        }
    }
}

bool TweenManager::HasTarget(const GObject* target) const {
    for (auto& t : tweens_)
        if (!t->dead && t->hasTarget && t->targetPtr == target) return true;
    return false;
}

size_t TweenManager::count() const {
    size_t n = 0;
    for (auto& t : tweens_) n += t->dead ? 0 : 1;
    return n;
}

void TweenManager::Tick(float dt, uint64_t frame) {
    // Index loop: callbacks may add tweens (they start next frame).
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenRec* t = tweens_[i].get();
        if (t->dead || t->startFrame >= frame) continue;
        if (t->hasTarget) {
            auto sp = t->target.lock();
            // A target that is gone or disposed ends the tween without running OnUpdate or
            // OnComplete.
            if (!sp || sp->isDisposed()) {
                t->dead = true;
                continue;
            }
        }
        t->elapsed += dt;
        double run = t->elapsed - t->delay;
        if (run < 0) continue;
        // The small slack keeps rounding in the summed steps from costing an extra frame. A zero
        // duration always ends here, so the division below never sees it.
        if (run + 1e-6 >= t->duration) {
            Finish(*t);
            continue;
        }
        // With delay 1 and duration 0.5, an elapsed time of 1.25 gives run 0.25, and the ease is
        // evaluated at 0.5.
        float k = eng::Evaluate(t->ease, static_cast<float>(run / t->duration));
        t->value = {eng::Lerp(t->from.x, t->to.x, k), eng::Lerp(t->from.y, t->to.y, k)};
        if (t->onUpdate) {
            auto fn = t->onUpdate;  // the callback may kill its own tween
            fn(t->value);
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->dead; }),
                  tweens_.end());
}

}  // namespace detail

namespace {
detail::TweenRec* Rec(uint64_t id) {
    auto* s = detail::CurrentStageOrNull();
    return s ? s->tweens.Find(id) : nullptr;
}
}  // namespace

Tweener& Tweener::SetEase(Ease ease) {
    if (auto* t = Rec(id_)) t->ease = ease;
    return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
    if (auto* t = Rec(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}
Tweener& Tweener::SetTarget(GObject* target) {
    if (auto* t = Rec(id_)) {
        // The flag tells "no target" from "target gone": an empty weak pointer fails to lock in
        // both cases, and Tick would otherwise kill every tween without a target.
        t->hasTarget = target != nullptr;
        t->targetPtr = target;
        // The object must already be owned by a shared_ptr. Inside its constructor this pointer is
        // empty, and the tween would die at its first advance.
        t->target = target ? static_cast<const GObject*>(target)->weak_from_this()
                           : std::weak_ptr<const GObject>();
    }
    return *this;
}
Tweener& Tweener::OnUpdate(std::function<void(const TweenValue&)> fn) {
    if (auto* t = Rec(id_)) t->onUpdate = std::move(fn);
    return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
    if (auto* t = Rec(id_)) t->onComplete = std::move(fn);
    return *this;
}
void Tweener::Kill(bool complete) {
    if (auto* s = detail::CurrentStageOrNull()) s->tweens.Kill(id_, complete);
}
bool Tweener::playing() const {
    return Rec(id_) != nullptr;
}

Tweener GTween::To(float start, float end, float duration) {
    auto& s = detail::CurrentStage();
    // A single number travels in x; y stays 0.
    return Tweener(s.tweens.Add({start, 0}, {end, 0}, duration, s.frame()));
}
Tweener GTween::To(Vec2 start, Vec2 end, float duration) {
    auto& s = detail::CurrentStage();
    return Tweener(s.tweens.Add({start.x, start.y}, {end.x, end.y}, duration, s.frame()));
}
Tweener GTween::DelayedCall(float delay) {
    auto& s = detail::CurrentStage();
    // With no duration it finishes on the first tick at which the delay has passed, and no sooner
    // than the next frame even for a delay of 0.
    Tweener t(s.tweens.Add({}, {}, 0, s.frame()));
    t.SetDelay(delay);
    return t;
}
void GTween::Kill(GObject* target, bool complete) {
    // Reaches only tweens given this object through SetTarget; an object merely captured in a
    // callback does not count.
    if (auto* s = detail::CurrentStageOrNull()) s->tweens.KillTarget(target, complete);
}
bool GTween::IsTweening(GObject* target) {
    auto* s = detail::CurrentStageOrNull();
    return s && s->tweens.HasTarget(target);
}

}  // namespace ui
