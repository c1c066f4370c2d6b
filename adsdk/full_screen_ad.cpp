/*
 * Gives the full-screen formats their common behaviour by passing calls to the network with the
 * ad's shared state record. Requesting an ad is static, since no ad object exists yet: the
 * network's result goes to the format's callback, which wraps the state in an object. That object
 * then checks, shows and destroys the ad through the same two pointers.
 */
#include "adsdk/full_screen_ad.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/sim/network.h"

namespace ads {

FullScreenAd::FullScreenAd(std::shared_ptr<sim::Network> network,
                           std::shared_ptr<sim::FullScreenState> state)
    : network_(std::move(network)), state_(std::move(state)) {}

// Dropping the object does not take a showing ad off the screen; Destroy does.
FullScreenAd::~FullScreenAd() = default;

void FullScreenAd::RequestAd(MobileAds& sdk, FullScreenKind kind, const std::string& adUnitId,
                             const AdRequest& request, Served served) {
    std::shared_ptr<sim::Network> network = sdk.network();
    network->RequestFullScreen(
        kind, adUnitId, request,
        [network, served = std::move(served)](std::shared_ptr<sim::FullScreenState> state,
                                              const LoadAdError* error) {
            served(network, std::move(state), error);
        });
}

bool FullScreenAd::CanShowAd() const {
    return network_->CanShow(*state_);
}
void FullScreenAd::Destroy() {
    network_->Destroy(*state_);
}
ResponseInfo FullScreenAd::GetResponseInfo() const {
    return state_->response;
}
Notice<const AdError&>& FullScreenAd::OnAdFullScreenContentFailed() {
    return state_->failed;
}
Notice<>& FullScreenAd::OnAdFullScreenContentClosed() {
    return state_->closed;
}

void FullScreenAd::ShowWithReward(std::function<void(const Reward&)> onReward) {
    // The state is copied, not moved: this object still needs it after the show. Interstitials
    // pass a null callback.
    network_->Show(state_, std::move(onReward));
}

}  // namespace ads
