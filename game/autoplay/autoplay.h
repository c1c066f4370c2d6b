// A bot that plays the game like a player, through scripted pointer input only: it presses
// start, steers toward the nearest enemy top (away from the wall when close to it), continues
// after a victory, goes home after a defeat and dismisses the skill offer and the
// announcement. One line per match goes to `out`, and a JSON summary at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {
class Engine;
}
namespace ui {
class GObject;
class GComponent;
}  // namespace ui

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

// How the bot plays beyond steering, and where its per-match records go.
struct AutoplayPolicy {
    // Take every rewarded-video offer: the victory multiplier, one revive per match and the
    // skill offers that cost a video. When a video does not pay, the other button is taken.
    bool takeAds = false;
    // AsOffered: free skill offers are taken, paid ones only with takeAds. The others set
    // exactly that skill (or none) for every match, whatever was offered.
    enum class Skill { AsOffered, None, Impact, Recoil, Volume } skill = Skill::AsOffered;
    // Where the bot's text goes, written whole lines at a time.
    using Out = std::function<void(std::string_view text)>;
    Out matchJson;      // one JSON object per line and match; none when empty
    uint64_t seed = 0;  // written into each match record
};

class Autoplay {
public:
    // The game scene must be loaded (or about to load) in `engine`, with a UI stage.
    Autoplay(eng::Engine& engine, int matches, AutoplayPolicy::Out out, AutoplayPolicy policy = {});
    // For a caller that collects the lines in a stream.
    Autoplay(eng::Engine& engine, int matches, std::ostream& out, AutoplayPolicy policy = {})
        : Autoplay(
              engine, matches, [&out](std::string_view text) { out << text << std::flush; },
              std::move(policy)) {}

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
    void TakeStock();  // kills and how the enemies left, when a result window opens
    bool HandleOffer(ui::GComponent* offer);
    std::string MatchJson(bool won, int gold, int level) const;
    eng::Vec2 ToPixels(eng::Vec2 rootPoint) const;

    eng::Engine& engine_;
    int matches_;
    AutoplayPolicy::Out out_;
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
    AutoplayPolicy policy_;
    // This match's record beyond the printed line.
    int levelAtStart_ = 0;
    int top_ = 0;
    bool skills_[3] = {false, false, false};  // impact, recoil, volume at the start
    int revives_ = 0;
    int adsAsked_ = 0, adsEarned_ = 0;
    double battleSeconds_ = 0;
    int exits_[3][3] = {};  // [ground, wall, pad][nobody, player, enemy]
    // A rewarded video asked for and not yet known to have paid: when it has not by this
    // frame, the bot takes the other button.
    bool adPending_ = false;
    bool reviving_ = false;
    uint64_t adDeadline_ = 0;
    bool offerAdTried_ = false, offerAdPending_ = false;
    std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace game
