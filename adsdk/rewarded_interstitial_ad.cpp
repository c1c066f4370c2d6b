/*
 * Requests a rewarded interstitial from the network, turns the result into an ad object or an
 * error for the completion, and passes the reward callback on at show time.
 */
#include "adsdk/rewarded_interstitial_ad.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/sim/network.h"

namespace ads {

void RewardedInterstitialAd::Load(MobileAds& sdk, const std::string& adUnitId,
                                  const AdRequest& request, LoadCompletion completion) {
    std::shared_ptr<sim::Network> network = sdk.network();
    network->RequestFullScreen(
        sim::FullScreenKind::RewardedInterstitialAd, adUnitId, request,
        [network, completion = std::move(completion)](std::shared_ptr<sim::FullScreenState> state,
                                                      const LoadAdError* error) {
            if (!completion) return;
            // A null state marks a failed load; returning here keeps an ad object from being built
            // around it, as its methods dereference the state unchecked.
            if (!state) return completion(nullptr, error);
            completion(std::shared_ptr<RewardedInterstitialAd>(
                           new RewardedInterstitialAd(network, std::move(state))),
                       nullptr);
        });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onReward) {
    ShowWithReward(std::move(onReward));
}

}  // namespace ads
