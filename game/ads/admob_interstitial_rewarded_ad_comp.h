// The rewarded interstitial unit. Its reward, closed and show-failure notices arrive on an SDK
// thread and are handed to the SDK's executor; one viewing reports both the reward and the
// close, in the order the SDK delivers them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/adv_state.h"

namespace ads {
class RewardedInterstitialAd;
class LoadAdError;
}  // namespace ads

namespace game {

class AdmobModule;

class Admob_Interstitial_RewardedAd_Comp {
public:
    explicit Admob_Interstitial_RewardedAd_Comp(AdmobModule& module);

    void Request();
    bool IsReady() const { return state == AdvState::Loaded; }
    void Show();
    void Hide();

    AdmobModule& MyModule;
    std::optional<std::string> adUnitId;
    AdvState state = AdvState::NoLoad;
    std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;

private:
    void OnLoaded(std::shared_ptr<ads::RewardedInterstitialAd> ad, const ads::LoadAdError* error);
    void OnReward();
    void OnClosed();
    void OnShowFailed(const std::string& error);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
