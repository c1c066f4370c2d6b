/*
 * Builds the set of ad unit identifiers from saved settings and turns it into a map keyed by ad
 * type.
 */
#include "game/ads/ad_units.h"

#include "engine/prefs/prefs.h"

namespace game {

AdUnitIds AdUnitIds::FromPrefs(const eng::Prefs& prefs) {
    AdUnitIds ids;
    // Each key is handled separately, so saving one identifier leaves the other three at their
    // defaults.
    auto take = [&](const char* key, std::string& slot) {
        std::string value = prefs.GetString(key);
        if (!value.empty()) slot = value;
    };
    take(kBannerKey, ids.banner);
    take(kInterstitialKey, ids.interstitial);
    take(kRewardedKey, ids.rewarded);
    take(kRewardedInterstitialKey, ids.rewardedInterstitial);
    return ids;
}

AdvUnitMap AdUnitIds::ToMap() const {
    return {{AdvType::BannerAd, banner},
            {AdvType::IntersitialAd, interstitial},
            {AdvType::Video_RewardedAd, rewarded},
            {AdvType::IntersitialAd_RewardedAd, rewardedInterstitial}};
}

}  // namespace game
