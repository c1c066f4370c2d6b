/*
 * Loads an interstitial through the network, wraps the served state in an ad object for the
 * completion, and shows it with no reward callback.
 */
#include "adsdk/interstitial_ad.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/sim/network.h"

namespace ads {

void InterstitialAd::Load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& request,
                          LoadCompletion completion) {
    std::shared_ptr<sim::Network> network = sdk.network();
    network->RequestFullScreen(
        sim::FullScreenKind::InterstitialAd, adUnitId, request,
        [network, completion = std::move(completion)](std::shared_ptr<sim::FullScreenState> state,
                                                      const LoadAdError* error) {
            if (!completion) return;
            if (!state) return completion(nullptr, error);
            // The ad is built with plain new because its constructor is not public, which
            // make_shared would need.
            completion(
                std::shared_ptr<InterstitialAd>(new InterstitialAd(network, std::move(state))),
                nullptr);
        });
}

void InterstitialAd::Show() {
    ShowWithReward(nullptr);
}

}  // namespace ads
