/*
 * Plays keyframes on a component and its named children. Start() resets the play state and
 * registers with the Stage, whose late step then calls Advance(); that turns elapsed time into a
 * position between 0 and length_, and ApplyAt() writes the values for it. The Stage keeps a raw
 * pointer, so ending, stopping and destroying a transition all take it off the playing list.
 */
#include "uikit/transition.h"

#include <algorithm>
#include <cmath>

#include "uikit/component.h"
#include "uikit/internal/stage_impl.h"

namespace ui {

Transition::Transition(GComponent* owner, std::string name, std::vector<TransitionItem> items)
    : owner_(owner), name_(std::move(name)), items_(std::move(items)) {
    for (auto& it : items_) {
        // ApplyAt() relies on keys in time order. The stable sort keeps keys with equal times in
        // the order they were given.
        std::stable_sort(
            it.keys.begin(), it.keys.end(),
            [](const TransitionKey& a, const TransitionKey& b) { return a.time < b.time; });
        // The play lasts until the latest key of all items: last keys at 0.5 and 1.2 give 1.2.
        if (!it.keys.empty()) length_ = std::max(length_, it.keys.back().time);
    }
}

Transition::~Transition() {
    // The lookup that tolerates a missing Stage is used because a transition may be destroyed when
    // none is bound.
    if (auto* s = detail::CurrentStageOrNull()) s->TransitionEnded(this);
}

void Transition::Play(std::function<void()> onComplete) {
    Start(false, 1, 0, std::move(onComplete));
}
void Transition::Play(int times, float delay, std::function<void()> onComplete) {
    Start(false, times, delay, std::move(onComplete));
}
void Transition::PlayReverse(std::function<void()> onComplete) {
    Start(true, 1, 0, std::move(onComplete));
}
void Transition::PlayReverse(int times, float delay, std::function<void()> onComplete) {
    Start(true, times, delay, std::move(onComplete));
}

void Transition::Start(bool reversed, int times, float delay, std::function<void()> onComplete) {
    auto& s = detail::CurrentStage();
    if (owner_->isDisposed()) return;
    // A new play replaces a running one; the old play's callback is dropped.
    playing_ = true;
    reversed_ = reversed;
    // Zero counts as one play. A negative number loops until stopped, since Advance() counts down
    // positive values only.
    timesLeft_ = times == 0 ? 1 : times;
    delay_ = std::max(0.0f, delay);
    elapsed_ = 0;
    startFrame_ = s.frame();
    onComplete_ = std::move(onComplete);
    // Without a delay the first pose is set at once rather than on the next frame. With a delay
    // the targets stay untouched until it has passed.
    if (delay_ <= 0) ApplyAt(reversed_ ? length_ : 0);
    s.TransitionStarted(this);
}

void Transition::Stop(bool setToEnd, bool callComplete) {
    if (!playing_) return;
    playing_ = false;
    if (auto* s = detail::CurrentStageOrNull()) s->TransitionEnded(this);
    if (setToEnd && !owner_->isDisposed()) ApplyAt(reversed_ ? 0 : length_);
    // Moved out and cleared before the call, so the callback can start this transition again
    // without its new callback being wiped. Nothing here touches the object after done().
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callComplete && done) done();
}

void Transition::Advance(float dt) {
    if (!playing_) return;
    auto& s = detail::CurrentStage();
    if (startFrame_ >= s.frame()) return;  // made this frame: starts next frame
    elapsed_ += dt;
    double t = elapsed_ - delay_;
    if (t < 0) return;
    // The tolerance lets a sum of frame times that lands a hair short of the length count as the
    // end instead of costing one more frame.
    if (t + 1e-6 < length_) {
        // A reversed play reads the keys backwards: at t 0.5 of length 2 it applies 1.5.
        ApplyAt(static_cast<float>(reversed_ ? length_ - t : t));
        return;
    }
    ApplyAt(reversed_ ? 0 : length_);
    if (timesLeft_ > 0) --timesLeft_;
    if (timesLeft_ != 0) {
        // Next loop: keep the overshoot so loops do not drift.
        elapsed_ = delay_ + (length_ > 0 ? std::fmod(t, static_cast<double>(length_)) : 0);
        return;
    }
    playing_ = false;
    s.TransitionEnded(this);
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

void Transition::ApplyAt(float t) {
    for (const TransitionItem& it : items_) {
        if (it.keys.empty()) continue;
        // An empty name means the component itself. Children are looked up by name on each call,
        // and an item whose child is not found is skipped.
        GObject* target = it.target.empty() ? owner_ : owner_->GetChild(it.target);
        if (!target) continue;
        // Value at time t: first key before it, last key after it, interpolated between.
        float v[2];
        const TransitionKey* k0 = &it.keys.front();
        const TransitionKey* k1 = &it.keys.back();
        // This scan runs on to find the last key at or before t; the next one stops at the first
        // key at or after it.
        for (auto& k : it.keys)
            if (k.time <= t) k0 = &k;
        for (auto& k : it.keys)
            if (k.time >= t) {
                k1 = &k;
                break;
            }
        // Before the first key and after the last one the value is held, not extrapolated.
        if (t <= it.keys.front().time) k0 = k1 = &it.keys.front();
        if (t >= it.keys.back().time) k0 = k1 = &it.keys.back();
        float span = k1->time - k0->time;
        // The earlier key's ease shapes the segment. Keys at 0 and 2 with values 10 and 30 give,
        // at t 0.5 with a linear ease, a fraction of 0.25 and the value 15. A zero span, when t
        // falls exactly on a key, skips the division.
        float f = span > 0 ? eng::Evaluate(k0->ease, (t - k0->time) / span) : 0.0f;
        if (it.property == TransitionProperty::Visible) f = 0;  // switches at the key's time
        v[0] = eng::Lerp(k0->value[0], k1->value[0], f);
        v[1] = eng::Lerp(k0->value[1], k1->value[1], f);
        switch (it.property) {
            case TransitionProperty::XY: {
                // Keys are written for the arrangement the component was built with.
                Vec2 shift = target == owner_ ? Vec2{} : owner_->ArrangedShift(target);
                target->SetXY(v[0] + shift.x, v[1] + shift.y);
                break;
            }
            case TransitionProperty::Scale:
                target->SetScale(v[0], v[1]);
                break;
            case TransitionProperty::Alpha:
                target->SetAlpha(v[0]);
                break;
            case TransitionProperty::Rotation:
                target->SetRotation(v[0]);
                break;
            case TransitionProperty::Visible:
                target->SetVisible(v[0] > 0.5f);
                break;
        }
    }
}

}  // namespace ui
