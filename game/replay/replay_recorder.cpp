/*
 * Writes a running game to a replay file: input per frame, ad decisions as they fall and a match
 * state about once a game second. Start opens the file and then connects the tap, the observer and
 * the late hook, all of which pass their data to writer_. Finish disconnects and writes the end
 * record.
 */
#include "game/replay/replay_recorder.h"

#include <cmath>

#include "adsdk/mobile_ads.h"
#include "engine/runtime/engine.h"
#include "game/replay/match_state.h"

namespace game {

std::unique_ptr<ReplayRecorder> ReplayRecorder::Start(eng::Engine& engine, const std::string& path,
                                                      const std::string& header,
                                                      std::string* error) {
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder(engine));
    if (!r->writer_.Open(path, header, error)) return nullptr;
    ReplayRecorder* self = r.get();
    engine.SetInputTap([self](float dt, eng::InputEvents& events) {
        self->writer_.Frame(self->engine_.time().frameCount, dt, events);
    });
    ads::MobileAds::Of(engine).ObserveDecisions([self](ads::MobileAds::Decision kind, int value) {
        self->writer_.Outcome(self->engine_.time().frameCount, static_cast<uint8_t>(kind), value);
    });
    std::weak_ptr<bool> alive = self->alive_;
    // ReplayChecker hooks in at the same phase and order, so both capture the state at the same
    // point of a frame.
    engine.AddHook(
        eng::HookPhase::Late,
        [self, alive] {
            if (!alive.expired()) self->OnLate();
        },
        kCheckpointHookOrder);
    return r;
}

ReplayRecorder::~ReplayRecorder() {
    // After Finish the tap and observer are left alone, as someone else may have set their own
    // since.
    if (!finished_) {
        // Not a normal end: what was recorded stays, without an end record.
        engine_.SetInputTap(nullptr);
        ads::MobileAds::Of(engine_).ObserveDecisions(nullptr);
    }
}

void ReplayRecorder::OnLate() {
    if (finished_ || engine_.time().time < nextCheckpoint_) return;
    // The next whole second: at 3.02 it becomes 4. A long frame from 3.9 to 6.1 gives one
    // checkpoint, and the next is due at 7.
    nextCheckpoint_ = std::floor(engine_.time().time) + 1;
    writer_.Checkpoint(engine_.time().frameCount, CaptureMatchState(engine_));
    // At least once a game second, so a crash keeps the replay up to that second.
    writer_.Flush();
}

void ReplayRecorder::Finish() {
    // A second call does nothing, so the end record is written once; the flag also stops OnLate.
    if (finished_) return;
    finished_ = true;
    engine_.SetInputTap(nullptr);
    ads::MobileAds::Of(engine_).ObserveDecisions(nullptr);
    writer_.Finish(engine_.time().frameCount);
}

}  // namespace game
