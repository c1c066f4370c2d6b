// Records a run as a replay while it plays: every frame's input as it reached the game, the
// ad network's decisions as they are made, and the match state once every game second.
// Start it after the UI stage and the game are registered and before the start scene loads,
// so that the run keeps the frame-hook order it has without a recording.
#pragma once

#include <memory>
#include <string>

#include "engine/replay/replay_writer.h"

namespace eng {
class Engine;
}

namespace game {

// Checkpoints are taken, and checked, in the last Late step of a frame.
inline constexpr int kCheckpointHookOrder = 1 << 30;

class ReplayRecorder {
public:
    // Nullptr with *error when the file cannot be written. `header` is the file's JSON head.
    static std::unique_ptr<ReplayRecorder> Start(eng::Engine& engine, const std::string& path,
                                                 const std::string& header, std::string* error);
    ~ReplayRecorder();
    // The run ended normally: the end record, and the file is closed.
    void Finish();
    // Why the recording stopped before the run did (a full disk); empty when it did not.
    const std::string& failure() const { return writer_.failure(); }

private:
    explicit ReplayRecorder(eng::Engine& engine) : engine_(engine) {}
    void OnLate();
    eng::Engine& engine_;
    eng::ReplayWriter writer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    double nextCheckpoint_ = 1;
    bool finished_ = false;
};

}  // namespace game
