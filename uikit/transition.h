// Transition: a named key-framed animation of a component's children (position, scale,
// alpha, rotation, visibility). Owned by its component (valid as long as it is).
//
// Time runs in game time from the frame after Play. The completion callback runs once, on the
// first frame at which the whole length has passed; a reversed play runs from the length back
// to 0 and ends at every item's first-key values.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "uikit/types.h"

namespace ui {

class GComponent;

enum class TransitionProperty : uint8_t { XY, Scale, Alpha, Rotation, Visible };

struct TransitionKey {
    float time = 0;
    float value[2] = {0, 0};  // xy / scale use both; alpha, rotation, visible (0 or 1) the first
    Ease ease = Ease::QuadOut;
};

struct TransitionItem {
    std::string target;  // child name; empty: the component itself
    TransitionProperty property = TransitionProperty::XY;
    std::vector<TransitionKey> keys;  // ascending time
};

class Transition {
public:
    Transition(GComponent* owner, std::string name, std::vector<TransitionItem> items);
    ~Transition();

    const std::string& name() const { return name_; }
    GComponent* owner() const { return owner_; }
    float totalDuration() const { return length_; }
    bool playing() const { return playing_; }
    bool reversed() const { return reversed_; }  // of the play under way

    void Play(std::function<void()> onComplete = {});
    // times: number of plays, -1 for ever; delay: seconds before the first play.
    void Play(int times, float delay, std::function<void()> onComplete = {});
    void PlayReverse(std::function<void()> onComplete = {});
    void PlayReverse(int times, float delay, std::function<void()> onComplete = {});
    // Stops a play. setToEnd: apply the values of the play's end; callComplete: run its callback.
    void Stop(bool setToEnd = true, bool callComplete = false);

    // ---- used inside the toolkit ----
    // Applies the values at time t (seconds from the start of the timeline).
    void ApplyAt(float t);
    // Advances a play by dt seconds; called by the Stage once per frame.
    void Advance(float dt);

private:
    void Start(bool reversed, int times, float delay, std::function<void()> onComplete);
    GComponent* owner_;
    std::string name_;
    std::vector<TransitionItem> items_;
    float length_ = 0;
    bool playing_ = false;
    bool reversed_ = false;
    int timesLeft_ = 0;
    float delay_ = 0;
    double elapsed_ = 0;
    uint64_t startFrame_ = 0;
    std::function<void()> onComplete_;
};

}  // namespace ui
