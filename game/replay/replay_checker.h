// Plays a replay back in an engine made from the replay's head (seed, screen size, a store
// seeded with its settings) and checks each checkpoint as its frame comes. Attach it after the
// UI stage and the game are registered and before the start scene loads, as the recorder was.
#pragma once

#include <memory>
#include <string>

#include "engine/replay/replay.h"

namespace eng {
class Engine;
}

namespace game {

class ReplayChecker {
public:
    // `replay` must outlive the checker. False with *error when its outcomes are not the ad
    // network's.
    static std::unique_ptr<ReplayChecker> Attach(eng::Engine& engine, const eng::Replay& replay,
                                                 std::string* error);
    ~ReplayChecker();

    // Plays the next recorded frame; false once every frame is played, a checkpoint differed
    // or the window was closed.
    bool Step();
    // Steps to the end (in a window, at the recorded pace).
    void Run();

    size_t framesPlayed() const { return frame_; }
    size_t checkpointsMatched() const { return matched_; }
    size_t checkpointsLeft() const { return replay_.checkpoints.size() - next_; }
    bool quit() const { return quit_; }
    // "" while every checkpoint matched; else the first that did not, where and what differed.
    const std::string& mismatch() const { return mismatch_; }
    uint64_t mismatchFrame() const { return mismatchFrame_; }

private:
    ReplayChecker(eng::Engine& engine, const eng::Replay& replay)
        : engine_(engine), replay_(replay) {}
    void Check();
    eng::Engine& engine_;
    const eng::Replay& replay_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    size_t frame_ = 0, next_ = 0, matched_ = 0;
    bool quit_ = false;
    std::string mismatch_;
    uint64_t mismatchFrame_ = 0;
};

}  // namespace game
