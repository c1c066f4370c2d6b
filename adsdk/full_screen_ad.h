// What the three full-screen formats share: whether the ad can be shown now, the
// full-screen notices (raised on an SDK thread), destroy and the response information.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/ad_error.h"
#include "adsdk/ad_types.h"
#include "adsdk/notice.h"

namespace ads {

class AdRequest;
class MobileAds;

namespace sim {
class Network;
struct FullScreenState;
}  // namespace sim

class FullScreenAd {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not yet shown, not destroyed and not expired.
    bool CanShowAd() const;
    // Takes the ad off the screen if it shows; its notices are raised no more.
    void Destroy();
    ResponseInfo GetResponseInfo() const;

    Notice<const AdError&>& OnAdFullScreenContentFailed();
    Notice<>& OnAdFullScreenContentClosed();

protected:
    FullScreenAd(std::shared_ptr<sim::Network> network,
                 std::shared_ptr<sim::FullScreenState> state);

    // Asks the network for an ad of `kind`; `served` runs on the game thread with what the
    // format wraps into its own type, or with no state and the error.
    using Served = std::function<void(std::shared_ptr<sim::Network>,
                                      std::shared_ptr<sim::FullScreenState>, const LoadAdError*)>;
    static void RequestAd(MobileAds& sdk, FullScreenKind kind, const std::string& adUnitId,
                          const AdRequest& request, Served served);
    void ShowWithReward(std::function<void(const Reward&)> onReward);

    std::shared_ptr<sim::Network> network_;
    std::shared_ptr<sim::FullScreenState> state_;
};

}  // namespace ads
