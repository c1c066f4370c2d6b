/*
 * Collects the ad unit identifiers, saved settings over built-in defaults, and hands them on as
 * the map AdmobModule is constructed with.
 */
#include "game/ads/ad_units.h"

#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"

namespace game {

AdUnitIds AdUnitIds::FromPrefs(const eng::Prefs& prefs) {
    AdUnitIds ids;
    // The slot is a member its initializer has already filled, so skipping the assignment is
    // enough to keep the default.
    auto take = [&](const std::string& key, std::string& slot) {
        std::string value = prefs.GetString(key);
        if (!value.empty()) slot = value;
    };
    take(DataInfos::ads_unit_banner, ids.banner);
    take(DataInfos::ads_unit_interstitial, ids.interstitial);
    take(DataInfos::ads_unit_rewarded, ids.rewarded);
    take(DataInfos::ads_unit_rewarded_interstitial, ids.rewardedInterstitial);
    return ids;
}

AdvUnitMap AdUnitIds::ToMap() const {
    return {{AdvType::BannerAd, banner},
            {AdvType::IntersitialAd, interstitial},
            {AdvType::Video_RewardedAd, rewarded},
            {AdvType::IntersitialAd_RewardedAd, rewardedInterstitial}};
}

}  // namespace game
