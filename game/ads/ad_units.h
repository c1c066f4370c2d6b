// The ad unit identifiers, one per format. Defaults are the network's public test units; a
// saved setting (DataInfos::ads_unit_*) replaces one (an empty text keeps the default).
#pragma once

#include <map>
#include <string>

#include "game/ads/adv_types.h"

namespace eng {
class Prefs;
}

namespace game {

using AdvUnitMap = std::map<AdvType, std::string>;

struct AdUnitIds {
    std::string banner = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitial = "ca-app-pub-3940256099942544/1033173712";
    std::string rewarded = "ca-app-pub-3940256099942544/5224354917";
    std::string rewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";

    static AdUnitIds FromPrefs(const eng::Prefs& prefs);
    // The four entries, keyed BannerAd, IntersitialAd, Video_RewardedAd, IntersitialAd_RewardedAd.
    AdvUnitMap ToMap() const;
};

}  // namespace game
