/*
 * Loads and shows a full-screen ad on top of the shared unit logic. Request gives the SDK a
 * completion made by StoreInto, which fills interstitial and ends the load; Show then presents
 * that ad if the SDK allows it.
 */
#include "game/ads/admob_interstitial_ad_comp.h"

#include "adsdk/interstitial_ad.h"

namespace game {

Admob_InterstitialAd_Comp::Admob_InterstitialAd_Comp(AdmobModule& module)
    : AdUnitComp(module, AdvType::IntersitialAd, "Admob_InterstitialAd_Comp") {}

void Admob_InterstitialAd_Comp::Request() {
    if (!BeginRequest()) return;
    ads::InterstitialAd::Load(sdk(), *adUnitId, ads::AdRequest().AddKeyword("varnel-admob-sample"),
                              StoreInto(interstitial, "Interstitial ad loaded with response : "));
}

void Admob_InterstitialAd_Comp::LoadSucceeded() {
    Sink("Admob_InterstitialAd_Comp Request Succ");
}

void Admob_InterstitialAd_Comp::LoadFailed(const std::string& error) {
    Error("interstitial ad failed to load an ad with error : " + error);
    Sink("Admob_InterstitialAd_Comp Request Failed:" + error);
}

void Admob_InterstitialAd_Comp::Show() {
    // Both branches take the state out of Loaded, so IsReady turns false and BeginRequest will
    // accept a new request.
    if (interstitial && interstitial->CanShowAd()) {
        state = AdvState::Playing;
        interstitial->Show();
    } else {
        state = AdvState::NoLoad;
    }
}

void Admob_InterstitialAd_Comp::DestroyAd() {
    DestroyAndDrop(interstitial);
}

}  // namespace game
