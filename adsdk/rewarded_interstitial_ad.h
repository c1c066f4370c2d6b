// A rewarded interstitial: a full-screen ad that pays a reward, shown without an opt-in.
#pragma once

#include "adsdk/ad_request.h"
#include "adsdk/full_screen_format.h"

namespace ads {

class RewardedInterstitialAd final
    : public FullScreenFormat<RewardedInterstitialAd, FullScreenKind::RewardedInterstitialAd> {
    friend FullScreenFormat;
    using FullScreenFormat::FullScreenFormat;
};

}  // namespace ads
