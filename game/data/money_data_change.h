// The wallet: gold and the running knock-out tally in the saved settings, and one-shot clips.
// Works on the bound data engine (data_engine.h).
#pragma once

#include <string>

namespace game {

class MoneyDataChange {
public:
    static int OnGetTotalGold();
    // Adds `gold` (negative to spend) and returns the stored total read back. No bound is
    // applied: callers that spend check the balance first.
    static int OnGoldChange(int gold);
    static int OnGetTotalReward();
    static int OnRewardChange(int reward);
    // Plays the clip at `clipPath` on a temporary object that is destroyed after the clip's
    // length. Does not look at the sound switch: callers decide. A clip that cannot be loaded
    // is logged and nothing plays.
    static void OnPlayClip(const std::string& clipPath);
};

}  // namespace game
