#include "game/ads/rewarded_ad_unit.h"

#include "adsdk/full_screen_ad.h"
#include "adsdk/mobile_ads.h"
#include "game/ads/admob_module.h"

namespace game {

void RewardedAdUnit::EndShow(bool earned) {
    state = AdvState::NoLoad;
    MyModule.RewardEvent().Raise(type(), earned);
}

std::function<void(std::function<void()>)> RewardedAdUnit::Later() const {
    // Taken now, on the game thread: the SDK thread touches neither this unit nor its module.
    return [executor = &sdk().executor(), alive = alive()](std::function<void()> action) {
        executor->ExecuteInUpdate([alive, action = std::move(action)] {
            if (!alive.expired()) action();
        });
    };
}

void RewardedAdUnit::AttachOutcomes(ads::FullScreenAd& ad, bool closeEndsShow) {
    auto later = Later();
    ad.OnAdFullScreenContentFailed() += [this, later](const ads::AdError& e) {
        later([this, text = e.ToString()] { ShowFailed(text); });
    };
    if (closeEndsShow) {
        ad.OnAdFullScreenContentClosed() += [this, later] { later([this] { EndShow(false); }); };
    } else {
        // The close follows the reward when one was earned, which has ended the show; still
        // Playing means the viewer left early. The state stays: a close is no outcome here.
        ad.OnAdFullScreenContentClosed() += [this, later] {
            later([this] {
                if (state == AdvState::Playing) MyModule.ClosedEvent().Raise(type());
            });
        };
    }
}

std::function<void(const ads::Reward&)> RewardedAdUnit::RewardCallback() {
    return [this, later = Later()](const ads::Reward&) { later([this] { RewardEarned(); }); };
}

}  // namespace game
