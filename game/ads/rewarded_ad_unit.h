// What the two rewarded units share: a show whose reward, show-failure and closed notices
// arrive on an SDK thread and are handed to the SDK executor, so the state change and
// RewardEvent happen on the game thread during its next update; and the end of a show, NoLoad
// before RewardEvent. For a format whose close is no outcome, a close before the reward
// raises the module's ClosedEvent instead.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/ad_unit_comp.h"

namespace ads {
class FullScreenAd;
struct Reward;
}  // namespace ads

namespace game {

class RewardedAdUnit : public AdUnitComp {
protected:
    using AdUnitComp::AdUnitComp;

    // Attaches the outcome notices, sets Playing and shows `ad` with the reward callback.
    template <class Ad>
    void ShowRewarded(Ad& ad, bool closeEndsShow) {
        AttachOutcomes(ad, closeEndsShow);
        state = AdvState::Playing;
        ad.Show(RewardCallback());
    }
    // On the game thread, once the viewer earned the reward / once the show failed.
    virtual void RewardEarned() = 0;
    virtual void ShowFailed(const std::string& error) = 0;

    // A show has ended: NoLoad first, so a handler that asks for the next ad starts a load,
    // then RewardEvent.
    void EndShow(bool earned);

private:
    void AttachOutcomes(ads::FullScreenAd& ad, bool closeEndsShow);
    std::function<void(const ads::Reward&)> RewardCallback();
    // Queues `action` for the executor's next update, skipped once this unit is gone. Safe to
    // call from any thread.
    std::function<void(std::function<void()>)> Later() const;
};

}  // namespace game
