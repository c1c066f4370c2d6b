// One full-screen format: a load whose completion receives the format's own type, and its
// show. The rewarded formats show with a reward callback, the interstitial without one.
// A format is declared as
//
//   class RewardedAd final : public FullScreenFormat<RewardedAd, FullScreenKind::RewardedAd> {
//       friend FullScreenFormat;
//       using FullScreenFormat::FullScreenFormat;
//   };
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adsdk/full_screen_ad.h"

namespace ads {

template <class Ad, FullScreenKind Kind>
class FullScreenFormat : public FullScreenAd {
public:
    // The completion runs on the game thread with the ad, or with none and the error.
    using LoadCompletion = std::function<void(std::shared_ptr<Ad> ad, const LoadAdError* error)>;
    static void Load(MobileAds& sdk, const std::string& adUnitId, const AdRequest& request,
                     LoadCompletion completion) {
        RequestAd(sdk, Kind, adUnitId, request,
                  [completion = std::move(completion)](std::shared_ptr<sim::Network> network,
                                                       std::shared_ptr<sim::FullScreenState> state,
                                                       const LoadAdError* error) {
                      if (!completion) return;
                      if (!state) return completion(nullptr, error);
                      completion(std::shared_ptr<Ad>(new Ad(std::move(network), std::move(state))),
                                 nullptr);
                  });
    }

    // onReward runs on an SDK thread when the viewer earns the reward.
    void Show(std::function<void(const Reward&)> onReward) requires(
        Kind != FullScreenKind::InterstitialAd) {
        ShowWithReward(std::move(onReward));
    }
    void Show() requires(Kind == FullScreenKind::InterstitialAd) { ShowWithReward(nullptr); }

protected:
    using FullScreenAd::FullScreenAd;
};

}  // namespace ads
