// The staged matchmaking: enemy tops join one by one, then the home screen leaves for battle
// and, ten seconds later, one power-up is placed.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/math.h"

namespace game {

class GameMainUI;

// Enemies in a match at `level`: two, one more every three levels, at most 20.
inline int MatchSize(int level) {
    return std::min(level / 3, 18) + 2;
}

// The routine's state; Step() runs the current step and returns the wait before the next
// one, or a negative value when the routine is over.
class MatchmakingRoutine {
public:
    explicit MatchmakingRoutine(GameMainUI& main) : main_(main) {}
    float Step();
    // Ends the routine before its next step (the match it stages is over).
    void Stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    int step() const { return step_; }
    int count() const { return count_; }
    int index() const { return index_; }

    static constexpr float kJoinInterval = 0.5f;
    static constexpr float kStartPause = 1.0f;
    static constexpr float kBuffDelay = 10.0f;  // from the start of the home screen's exit

private:
    GameMainUI& main_;
    std::vector<eng::Vec3> spawns_;
    int count_ = 0;
    int index_ = 0;
    int step_ = 0;
    bool stopped_ = false;
};

}  // namespace game
