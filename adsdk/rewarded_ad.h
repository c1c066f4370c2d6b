// A rewarded ad: a full-screen video that pays a reward when watched to the end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/ad_request.h"
#include "adsdk/full_screen_ad.h"

namespace ads {

class MobileAds;

class RewardedAd : public FullScreenAd {
public:
    // The completion runs on the game thread with the ad, or with none and the error.
    using LoadCompletion =
        std::function<void(std::shared_ptr<RewardedAd> ad, const LoadAdError* error)>;
    static void Load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion completion);

    // onReward runs on an SDK thread when the viewer earns the reward.
    void Show(std::function<void(const Reward&)> onReward);

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace ads
