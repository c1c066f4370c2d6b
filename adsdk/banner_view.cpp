/*
 * Forwards a banner's calls to the network and keeps its data in a state record that both share.
 * The constructor fills in the ad unit, size and position; loading hands the shared record to the
 * network, and the getters read from that same record. Showing and hiding only flip a flag in it.
 */
#include "adsdk/banner_view.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/sim/network.h"

namespace ads {

BannerView::BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : network_(sdk.network()), state_(std::make_shared<sim::BannerState>()) {
    state_->adUnitId = std::move(adUnitId);
    state_->size = size;
    state_->position = position;
}

// Like a platform banner, a dropped view that was never destroyed stays on the screen.
BannerView::~BannerView() = default;

Notice<>& BannerView::OnBannerAdLoaded() {
    return state_->loadedNotice;
}
Notice<const LoadAdError&>& BannerView::OnBannerAdLoadFailed() {
    return state_->failedNotice;
}
void BannerView::LoadAd(const AdRequest& request) {
    network_->RequestBanner(state_, request);
}
void BannerView::Show() {
    state_->hidden = false;
}
void BannerView::Hide() {
    state_->hidden = true;
}

void BannerView::Destroy() {
    // A banner already marked destroyed is not handed to the network again.
    if (!state_->destroyed) network_->DestroyBanner(*state_);
}

ResponseInfo BannerView::GetResponseInfo() const {
    return state_->response;
}
AdSize BannerView::size() const {
    return state_->size;
}
AdPosition BannerView::position() const {
    return state_->position;
}
bool BannerView::showing() const {
    return state_->loaded && !state_->hidden && !state_->destroyed;
}

}  // namespace ads
