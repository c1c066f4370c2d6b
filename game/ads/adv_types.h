// The contract types between the game, the ad facade and an ad network module. Values are
// fixed: they cross the module interface as integers.
#pragma once

#include <string>

namespace game {

enum class AdvType {
    BannerAd = 0,
    IntersitialAd = 1,
    Video_RewardedAd = 2,
    IntersitialAd_RewardedAd = 3
};

// Same members, same order as the ads SDK's banner positions; handed to it unchanged.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A weight a module carries; nothing sets or reads it.
enum class AdvvWeights { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

// The member name as the log lines print it; a value outside the enumeration prints as its number.
std::string AdvTypeName(AdvType type);

}  // namespace game
