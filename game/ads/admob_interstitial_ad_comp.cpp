#include "game/ads/admob_interstitial_ad_comp.h"

#include "adsdk/interstitial_ad.h"
#include "adsdk/mobile_ads.h"
#include "game/ads/ad_unit_log.h"
#include "game/ads/admob_module.h"

namespace game {

namespace {
constexpr const char* kName = "Admob_InterstitialAd_Comp";
}

Admob_InterstitialAd_Comp::Admob_InterstitialAd_Comp(AdmobModule& module) : MyModule(module) {
    if (auto it = MyModule.advs.find(AdvType::IntersitialAd); it != MyModule.advs.end())
        adUnitId = it->second;
}

void Admob_InterstitialAd_Comp::Request() {
    if (!adUnitId || adUnitId->empty()) {
        adlog::Error(kName, "Admob_InterstitialAd_Comp No adUnitId");
        adlog::Sink(MyModule, "Admob_InterstitialAd_Comp No adUnitId");
        return;
    }
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    state = AdvState::Loading;
    std::weak_ptr<int> alive = alive_;
    ads::InterstitialAd::Load(
        MyModule.sdk(), *adUnitId, ads::AdRequest().AddKeyword("varnel-admob-sample"),
        [this, alive](std::shared_ptr<ads::InterstitialAd> ad, const ads::LoadAdError* error) {
            if (!alive.expired()) OnLoaded(std::move(ad), error);
        });
}

void Admob_InterstitialAd_Comp::OnLoaded(std::shared_ptr<ads::InterstitialAd> ad,
                                         const ads::LoadAdError* error) {
    if (!ad || error) {
        std::string text = error ? error->ToString() : "";
        state = AdvState::NoLoad;
        MyModule.LoadEvent().Raise(AdvType::IntersitialAd, false);
        adlog::Error(kName, "interstitial ad failed to load an ad with error : " + text);
        adlog::Sink(MyModule, "Admob_InterstitialAd_Comp Request Failed:" + text);
        return;
    }
    adlog::Info(kName,
                "Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    interstitial = std::move(ad);
    state = AdvState::Loaded;
    MyModule.LoadEvent().Raise(AdvType::IntersitialAd, true);
    adlog::Sink(MyModule, "Admob_InterstitialAd_Comp Request Succ");
}

void Admob_InterstitialAd_Comp::Show() {
    if (interstitial && interstitial->CanShowAd()) {
        state = AdvState::Playing;
        interstitial->Show();
    } else {
        state = AdvState::NoLoad;
    }
}

void Admob_InterstitialAd_Comp::Hide() {
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    state = AdvState::NoLoad;
}

}  // namespace game
