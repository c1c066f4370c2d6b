// A bot that plays the game like a player, through scripted pointer input only: it presses
// start, steers toward the nearest enemy top (away from the wall when close to it), continues
// after a victory, goes home after a defeat and dismisses the skill offer and the
// announcement. One line per match goes to `out`, and a JSON summary at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/math.h"

namespace eng {
class Engine;
}
namespace ui {
class GObject;
}

namespace game {

struct AutoplaySummary {
    int matches = 0;
    int wins = 0;
    int defeats = 0;
    int kills = 0;
    int gold = 0;   // gold earned over all matches
    int level = 0;  // level at the end
    uint64_t frames = 0;
    double sim_seconds = 0;
    double wall_seconds = 0;
    bool gaveUp = false;  // a match did not end within the cap and the run stopped
    std::string ToJson() const;
};

class Autoplay {
public:
    // The game scene must be loaded (or about to load) in `engine`, with a UI stage.
    Autoplay(eng::Engine& engine, int matches, std::ostream& out);

    // Decides this frame's input; call once before every engine.Frame(). False once every
    // match has been played.
    bool Step();
    // Steps and runs frames until done or `maxFrames` frames have run (0: no limit besides
    // a generous per-match cap), then prints and returns the summary.
    AutoplaySummary Run(uint64_t maxFrames = 0);

    const AutoplaySummary& summary() const { return summary_; }
    bool done() const { return summary_.matches >= matches_; }

    // A match that has not ended after this much battle time is ended by driving into a wall.
    static constexpr double kGiveUpSeconds = 120;

private:
    enum class Phase { Home, Battle, Result };
    void Tap(ui::GObject* target);
    void TapScreenCentre();
    void Steer();
    void ReleasePointer();
    void StartMatch();
    void EndMatch(bool won);
    eng::Vec2 ToPixels(eng::Vec2 rootPoint) const;

    eng::Engine& engine_;
    int matches_;
    std::ostream& out_;
    AutoplaySummary summary_;
    Phase phase_ = Phase::Home;
    bool held_ = false;
    eng::Vec2 pressAt_;
    uint64_t busyUntil_ = 0;  // frame before which no new tap is made
    uint64_t matchStartFrame_ = 0;
    double battleStart_ = -1;
    float wallRadius_ = -1;  // of this battle's arena; < 0 until looked up
    int goldAtStart_ = 0;
    int enemies_ = 0;
    int kills_ = 0;
    bool pendingReport_ = false;
    bool lastWon_ = false;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace game
