// A rewarded ad: a full-screen video that pays a reward when watched to the end.
#pragma once

#include "adsdk/ad_request.h"
#include "adsdk/full_screen_format.h"

namespace ads {

class RewardedAd final : public FullScreenFormat<RewardedAd, FullScreenKind::RewardedAd> {
    friend FullScreenFormat;
    using FullScreenFormat::FullScreenFormat;
};

}  // namespace ads
