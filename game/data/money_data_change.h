// The wallet: gold and the running knock-out tally in the saved settings, and one-shot clips.
// Each operation is handed the store (or engine) it works on: the caller's own.
#pragma once

#include <string>

namespace eng {
class Engine;
class Prefs;
}  // namespace eng

namespace game {

class MoneyDataChange {
public:
    static int OnGetTotalGold(const eng::Prefs& prefs);
    // Adds `gold` (negative to spend) and returns the stored total read back. No bound is
    // applied: callers that spend check the balance first.
    static int OnGoldChange(eng::Prefs& prefs, int gold);
    static int OnGetTotalReward(const eng::Prefs& prefs);
    static int OnRewardChange(eng::Prefs& prefs, int reward);
    // Plays the clip at `clipPath` on a temporary object that is destroyed after the clip's
    // length. Does not look at the sound switch: callers decide. A clip that cannot be loaded
    // is logged and nothing plays.
    static void OnPlayClip(eng::Engine& engine, const std::string& clipPath);
};

}  // namespace game
