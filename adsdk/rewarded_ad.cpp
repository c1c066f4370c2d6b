/*
 * Loads a rewarded ad through the network, hands the completion either a wrapped ad or the error,
 * and shows the ad with the caller's reward callback.
 */
#include "adsdk/rewarded_ad.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/sim/network.h"

namespace ads {

void RewardedAd::Load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& request,
                      LoadCompletion completion) {
    std::shared_ptr<sim::Network> network = sdk.network();
    network->RequestFullScreen(
        sim::FullScreenKind::RewardedAd, adUnitId, request,
        [network, completion = std::move(completion)](std::shared_ptr<sim::FullScreenState> state,
                                                      const LoadAdError* error) {
            // With no completion there is nobody to own the ad, so a served state is dropped
            // unwrapped.
            if (!completion) return;
            if (!state) return completion(nullptr, error);
            completion(std::shared_ptr<RewardedAd>(new RewardedAd(network, std::move(state))),
                       nullptr);
        });
}

void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
    ShowWithReward(std::move(onReward));
}

}  // namespace ads
