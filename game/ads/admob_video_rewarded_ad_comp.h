// The rewarded video unit, the one every reward in the game uses. The reward and the
// show-failure notice arrive on an SDK thread and are handed to the game thread, so the state
// change and RewardEvent happen there. A video closed early has no outcome: the state stays
// Playing, from which the next Request loads again; the module's ClosedEvent tells of it.
#pragma once

#include <memory>
#include <string>

#include "game/ads/rewarded_ad_unit.h"

namespace ads {
class RewardedAd;
}

namespace game {

class Admob_Video_RewardedAd_Comp : public RewardedAdUnit {
public:
    explicit Admob_Video_RewardedAd_Comp(AdmobModule& module);

    void Request();
    void Show();

    std::shared_ptr<ads::RewardedAd> rewardedAd;

private:
    void LoadSucceeded() override;
    void LoadFailed(const std::string& error) override;
    void DestroyAd() override;
    void RewardEarned() override;
    void ShowFailed(const std::string& error) override;
};

}  // namespace game
