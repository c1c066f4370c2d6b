/*
 * Feeds recorded frames, input and ad decisions into an engine and compares the match state at
 * each checkpoint. Attach installs the input tap and a late hook; Step then runs one engine frame,
 * during which the tap swaps the events and the hook calls Check. frame_ indexes the frame being
 * played and next_ the checkpoint awaited. The engine must outlive the checker, whose destructor
 * still uses it.
 */
#include "game/replay/replay_checker.h"

#include <cstdio>
#include <vector>

#include "adsdk/mobile_ads.h"
#include "engine/runtime/engine.h"
#include "game/replay/match_state.h"
#include "game/replay/replay_recorder.h"

namespace game {

std::unique_ptr<ReplayChecker> ReplayChecker::Attach(eng::Engine& engine, const eng::Replay& replay,
                                                     std::string* error) {
    using Decision = ads::MobileAds::Decision;
    std::vector<ads::MobileAds::RecordedDecision> decisions;
    // Outcomes are checked before anything is installed, so a refused replay leaves the engine as
    // it was.
    for (const eng::ReplayOutcome& o : replay.outcomes) {
        if (o.channel != static_cast<uint8_t>(Decision::Load) &&
            o.channel != static_cast<uint8_t>(Decision::Show)) {
            *error = "the replay holds an outcome of unknown kind " + std::to_string(o.channel);
            return nullptr;
        }
        decisions.push_back({o.frame, static_cast<Decision>(o.channel), o.value});
    }
    std::unique_ptr<ReplayChecker> c(new ReplayChecker(engine, replay));
    ReplayChecker* self = c.get();
    ads::MobileAds::Of(engine).ReplayDecisions(decisions);
    // The live events are searched for Quit before the recorded ones overwrite them. frame_ still
    // names the current frame here, because Step raises it only after the engine's frame has run.
    engine.SetInputTap([self](float, eng::InputEvents& events) {
        // Only closing the window is taken from the live input.
        for (const eng::InputEvent& e : events)
            if (e.type == eng::InputEventType::Quit) self->quit_ = true;
        if (self->frame_ < self->replay_.frames.size())
            events = self->replay_.frames[self->frame_].events;
        else
            events.clear();
    });
    // The destructor does not remove the hook, so the hook holds a weak pointer that expires with
    // the checker and keeps it from using a dead self.
    std::weak_ptr<bool> alive = self->alive_;
    engine.AddHook(
        eng::HookPhase::Late,
        [self, alive] {
            if (!alive.expired()) self->Check();
        },
        kCheckpointHookOrder);
    return c;
}

ReplayChecker::~ReplayChecker() {
    // The tap captured a plain pointer to this object, so it has to go first.
    engine_.SetInputTap(nullptr);
}

bool ReplayChecker::Step() {
    if (frame_ >= replay_.frames.size() || !mismatch_.empty() || quit_) return false;
    engine_.Frame(replay_.frames[frame_].deltaSeconds);
    ++frame_;
    // Already false on the call that plays the last frame: three frames give true, true, false.
    return frame_ < replay_.frames.size() && mismatch_.empty() && !quit_;
}

void ReplayChecker::Run() {
    bool windowed = !engine_.config().headless;
    while (frame_ < replay_.frames.size() && mismatch_.empty() && !quit_) {
        // Read before Step, which moves frame_ on to the next frame.
        float dt = replay_.frames[frame_].deltaSeconds;
        Step();
        if (windowed) engine_.platform().PaceFrame(dt);
    }
}

void ReplayChecker::Check() {
    // After the first mismatch nothing more is compared, so mismatch_ keeps the earliest one.
    if (!mismatch_.empty() || next_ >= replay_.checkpoints.size()) return;
    const eng::ReplayCheckpoint& c = replay_.checkpoints[next_];
    if (c.frame != engine_.time().frameCount) return;
    // Counted as used whether it matches or not, so checkpointsLeft drops either way.
    ++next_;
    std::vector<eng::ReplayField> now = CaptureMatchState(engine_);
    if (eng::HashReplayFields(now) == c.hash && now == c.fields) {
        ++matched_;
        return;
    }
    std::string what = eng::DescribeCheckpointDifference(c.fields, now);
    // The fields agree here, so only the stored hash can have caused the failure.
    if (what.empty()) what = "the recorded hash does not match its own fields";
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", engine_.time().time);
    mismatchFrame_ = c.frame;
    mismatch_ = "the checkpoint at frame " + std::to_string(c.frame) + " (game time " + time +
                " s) differs: " + what;
}

}  // namespace game
