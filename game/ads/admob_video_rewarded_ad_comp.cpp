/*
 * Loads one rewarded video and shows it. Request fills rewardedAd, Show passes it to ShowRewarded,
 * and a reward or a failed show ends in EndShow, which raises RewardEvent. A close by itself
 * leaves the state alone.
 */
#include "game/ads/admob_video_rewarded_ad_comp.h"

#include "adsdk/rewarded_ad.h"

namespace game {

Admob_Video_RewardedAd_Comp::Admob_Video_RewardedAd_Comp(AdmobModule& module)
    : RewardedAdUnit(module, AdvType::Video_RewardedAd, "Admob_Video_RewardedAd_Comp") {}

void Admob_Video_RewardedAd_Comp::Request() {
    if (!BeginRequest()) return;
    ads::RewardedAd::Load(sdk(), *adUnitId, ads::AdRequest(),
                          StoreInto(rewardedAd, "Rewarded ad loaded with response : "));
}

void Admob_Video_RewardedAd_Comp::LoadSucceeded() {
    Sink("Admob_Video_RewardedAd_Comp Request Succ");
}

void Admob_Video_RewardedAd_Comp::LoadFailed(const std::string& error) {
    Error("Rewarded ad failed to load an ad with error : " + error);
    Sink("Admob_Video_RewardedAd_Comp Request Failed" + error);
}

void Admob_Video_RewardedAd_Comp::Show() {
    // The ad itself is asked, not the state, so one that loaded but can no longer be shown takes
    // the other branch. There EndShow reports false before Show returns, so a caller must have its
    // callback in place first.
    if (rewardedAd && rewardedAd->CanShowAd())
        ShowRewarded(*rewardedAd, false);  // a close is no outcome
    else
        EndShow(false);
}

void Admob_Video_RewardedAd_Comp::RewardEarned() {
    Info("Admob_Video_RewardedAd_Comp Give Reward Succ!");
    EndShow(true);
}

void Admob_Video_RewardedAd_Comp::ShowFailed(const std::string& error) {
    EndShow(false);
    Error("Admob_Video_RewardedAd_Comp Show Failed:" + error);
    Sink("Admob_Video_RewardedAd_Comp Show Failed" + error);
}

void Admob_Video_RewardedAd_Comp::DestroyAd() {
    DestroyAndDrop(rewardedAd);
}

}  // namespace game
