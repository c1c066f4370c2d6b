// The rewarded interstitial unit. Its reward, closed and show-failure notices arrive on an SDK
// thread and are handed to the game thread; one viewing reports both the reward and the
// close, in the order the SDK delivers them.
#pragma once

#include <memory>
#include <string>

#include "game/ads/rewarded_ad_unit.h"

namespace ads {
class RewardedInterstitialAd;
}

namespace game {

class Admob_Interstitial_RewardedAd_Comp : public RewardedAdUnit {
public:
    explicit Admob_Interstitial_RewardedAd_Comp(AdmobModule& module);

    void Request();
    void Show();

    std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;

private:
    void LoadSucceeded() override;
    void LoadFailed(const std::string& error) override;
    void DestroyAd() override;
    void RewardEarned() override;
    void ShowFailed(const std::string& error) override;
};

}  // namespace game
