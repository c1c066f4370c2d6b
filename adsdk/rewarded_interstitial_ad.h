// A rewarded interstitial: a full-screen ad that pays a reward, shown without an opt-in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/ad_request.h"
#include "adsdk/full_screen_ad.h"

namespace ads {

class MobileAds;

class RewardedInterstitialAd : public FullScreenAd {
public:
    // The completion runs on the game thread with the ad, or with none and the error.
    using LoadCompletion =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const LoadAdError* error)>;
    static void Load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion completion);

    // onReward runs on an SDK thread when the viewer earns the reward.
    void Show(std::function<void(const Reward&)> onReward);

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace ads
