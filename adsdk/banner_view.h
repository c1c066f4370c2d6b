// A banner view: a strip of the given size at a screen position. A loaded banner shows until
// it is hidden; its notices are raised on the game thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/ad_error.h"
#include "adsdk/ad_request.h"
#include "adsdk/ad_types.h"
#include "adsdk/notice.h"

namespace ads {

class MobileAds;

namespace sim {
class Network;
struct BannerState;
}  // namespace sim

class BannerView {
public:
    BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Notice<>& OnBannerAdLoaded();
    Notice<const LoadAdError&>& OnBannerAdLoadFailed();

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the banner away for good; later calls do nothing.
    void Destroy();
    ResponseInfo GetResponseInfo() const;

    AdSize size() const;
    AdPosition position() const;
    // On the screen now: loaded, not hidden, not destroyed.
    bool showing() const;

private:
    std::shared_ptr<sim::Network> network_;
    std::shared_ptr<sim::BannerState> state_;
};

}  // namespace ads
