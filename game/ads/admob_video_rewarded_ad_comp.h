// The rewarded video unit, the one every reward in the game uses. The reward and the
// show-failure notice arrive on an SDK thread and are handed to the SDK's executor, so the
// state change and RewardEvent happen on the game thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/adv_state.h"

namespace ads {
class RewardedAd;
class LoadAdError;
}  // namespace ads

namespace game {

class AdmobModule;

class Admob_Video_RewardedAd_Comp {
public:
    explicit Admob_Video_RewardedAd_Comp(AdmobModule& module);

    void Request();
    bool IsReady() const { return state == AdvState::Loaded; }
    void Show();
    void Hide();

    AdmobModule& MyModule;
    std::optional<std::string> adUnitId;
    AdvState state = AdvState::NoLoad;
    std::shared_ptr<ads::RewardedAd> rewardedAd;

private:
    void OnLoaded(std::shared_ptr<ads::RewardedAd> ad, const ads::LoadAdError* error);
    void OnReward();
    void OnShowFailed(const std::string& error);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
