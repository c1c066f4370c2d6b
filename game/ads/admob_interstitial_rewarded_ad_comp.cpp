/*
 * Loads one rewarded interstitial and shows it. Request passes the load result into
 * rewardedInterstitialAd, and Show hands that ad to the shared ShowRewarded. A reward, a close or
 * a failed show then comes back through EndShow, which raises the module's RewardEvent.
 */
#include "game/ads/admob_interstitial_rewarded_ad_comp.h"

#include "adsdk/rewarded_interstitial_ad.h"

namespace game {

Admob_Interstitial_RewardedAd_Comp::Admob_Interstitial_RewardedAd_Comp(AdmobModule& module)
    : RewardedAdUnit(module, AdvType::IntersitialAd_RewardedAd,
                     "Admob_Interstitial_RewardedAd_Comp") {}

void Admob_Interstitial_RewardedAd_Comp::Request() {
    if (!BeginRequest()) return;
    ads::RewardedInterstitialAd::Load(
        sdk(), *adUnitId, ads::AdRequest(),
        StoreInto(rewardedInterstitialAd, "Interstitial ad loaded with response : "));
}

void Admob_Interstitial_RewardedAd_Comp::LoadSucceeded() {
    Info("Admob_Interstitial_RewardedAd_Comp Request Succ!");
    Sink("Admob_Interstitial_RewardedAd_Comp Request Succ!");
}

void Admob_Interstitial_RewardedAd_Comp::LoadFailed(const std::string& error) {
    Sink("Admob_Interstitial_RewardedAd_Comp Request Failer:" + error);
    Error("interstitial ad failed to load an ad with error : " + error);
}

void Admob_Interstitial_RewardedAd_Comp::Show() {
    // Both the state and the pointer must agree before the ad is used. Passing true makes a close
    // an outcome, so a viewer who leaves early is reported as false. With no loaded ad, EndShow
    // reports false before Show returns.
    if (state == AdvState::Loaded && rewardedInterstitialAd)
        ShowRewarded(*rewardedInterstitialAd, true);
    else
        EndShow(false);
}

void Admob_Interstitial_RewardedAd_Comp::RewardEarned() {
    EndShow(true);
    Info("Admob_Interstitial_RewardedAd_Comp Give Reward Succ!");
    Sink("Admob_Interstitial_RewardedAd_Comp Show Succ!");
}

void Admob_Interstitial_RewardedAd_Comp::ShowFailed(const std::string& error) {
    EndShow(false);
    Error("Admob_Interstitial_RewardedAd_Comp Show Failed:" + error);
    Sink("Admob_Interstitial_RewardedAd_Comp Show Failed:" + error);
}

void Admob_Interstitial_RewardedAd_Comp::DestroyAd() {
    DestroyAndDrop(rewardedInterstitialAd);
}

}  // namespace game
