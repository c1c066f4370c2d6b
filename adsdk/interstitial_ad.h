// An interstitial: a full-screen ad between screens.
#pragma once

#include "adsdk/ad_request.h"
#include "adsdk/full_screen_format.h"

namespace ads {

class InterstitialAd final
    : public FullScreenFormat<InterstitialAd, FullScreenKind::InterstitialAd> {
    friend FullScreenFormat;
    using FullScreenFormat::FullScreenFormat;
};

}  // namespace ads
