/*
 * Turns an AdvType into its log name; the switch returns for each member, so only other values,
 * such as 7, reach the numeric fallback.
 */
#include "game/ads/adv_types.h"

namespace game {

std::string AdvTypeName(AdvType type) {
    switch (type) {
        case AdvType::BannerAd:
            return "BannerAd";
        case AdvType::IntersitialAd:
            return "IntersitialAd";
        case AdvType::Video_RewardedAd:
            return "Video_RewardedAd";
        case AdvType::IntersitialAd_RewardedAd:
            return "IntersitialAd_RewardedAd";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
