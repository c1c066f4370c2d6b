// The network's record of one ad, shared by the public ad object and the network. Flags are
// read and written on the game thread only; notices may be raised from SDK threads.
#pragma once

#include <string>

#include "adsdk/ad_error.h"
#include "adsdk/ad_types.h"
#include "adsdk/notice.h"

namespace ads::sim {

struct FullScreenState {
    FullScreenKind kind = FullScreenKind::InterstitialAd;
    std::string adUnitId;
    ResponseInfo response;
    double loadedAt = 0;
    bool shown = false;
    bool destroyed = false;
    bool expired = false;
    Notice<const AdError&> failed;
    Notice<> closed;
};

struct BannerState {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    ResponseInfo response;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;
    uint64_t loadSerial = 0;  // a newer load makes an older result stale
    Notice<> loadedNotice;
    Notice<const LoadAdError&> failedNotice;
};

}  // namespace ads::sim
