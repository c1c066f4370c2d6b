// An interstitial: a full-screen ad between screens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/ad_request.h"
#include "adsdk/full_screen_ad.h"

namespace ads {

class MobileAds;

class InterstitialAd : public FullScreenAd {
public:
    // The completion runs on the game thread with the ad, or with none and the error.
    using LoadCompletion =
        std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError* error)>;
    static void Load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion completion);

    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace ads
