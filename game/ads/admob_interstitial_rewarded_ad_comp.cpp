#include "game/ads/admob_interstitial_rewarded_ad_comp.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/rewarded_interstitial_ad.h"
#include "game/ads/ad_unit_log.h"
#include "game/ads/admob_module.h"

namespace game {

namespace {
constexpr const char* kName = "Admob_Interstitial_RewardedAd_Comp";
}

Admob_Interstitial_RewardedAd_Comp::Admob_Interstitial_RewardedAd_Comp(AdmobModule& module)
    : MyModule(module) {
    if (auto it = MyModule.advs.find(AdvType::IntersitialAd_RewardedAd); it != MyModule.advs.end())
        adUnitId = it->second;
}

void Admob_Interstitial_RewardedAd_Comp::Request() {
    if (!adUnitId || adUnitId->empty()) {
        adlog::Error(kName, "Admob_Interstitial_RewardedAd_Comp No adUnitId");
        adlog::Sink(MyModule, "Admob_Interstitial_RewardedAd_Comp No adUnitId");
        return;
    }
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    state = AdvState::Loading;
    std::weak_ptr<int> alive = alive_;
    ads::RewardedInterstitialAd::Load(MyModule.sdk(), *adUnitId, ads::AdRequest(),
                                      [this, alive](std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                                    const ads::LoadAdError* error) {
                                          if (!alive.expired()) OnLoaded(std::move(ad), error);
                                      });
}

void Admob_Interstitial_RewardedAd_Comp::OnLoaded(std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                                  const ads::LoadAdError* error) {
    if (!ad || error) {
        std::string text = error ? error->ToString() : "";
        state = AdvState::NoLoad;
        MyModule.LoadEvent().Raise(AdvType::IntersitialAd_RewardedAd, false);
        adlog::Sink(MyModule, "Admob_Interstitial_RewardedAd_Comp Request Failer:" + text);
        adlog::Error(kName, "interstitial ad failed to load an ad with error : " + text);
        return;
    }
    adlog::Info(kName,
                "Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    rewardedInterstitialAd = std::move(ad);
    state = AdvState::Loaded;
    MyModule.LoadEvent().Raise(AdvType::IntersitialAd_RewardedAd, true);
    adlog::Info(kName, "Admob_Interstitial_RewardedAd_Comp Request Succ!");
    adlog::Sink(MyModule, "Admob_Interstitial_RewardedAd_Comp Request Succ!");
}

void Admob_Interstitial_RewardedAd_Comp::Show() {
    if (state != AdvState::Loaded || !rewardedInterstitialAd) {
        state = AdvState::NoLoad;
        MyModule.RewardEvent().Raise(AdvType::IntersitialAd_RewardedAd, false);
        return;
    }
    // All three run on an SDK thread: they only hand work to the executor.
    ads::EventExecutor* executor = &MyModule.sdk().executor();
    std::weak_ptr<int> alive = alive_;
    auto& ad = *rewardedInterstitialAd;
    ad.OnAdFullScreenContentFailed() += [this, executor, alive](const ads::AdError& e) {
        executor->ExecuteInUpdate([this, alive, text = e.ToString()] {
            if (!alive.expired()) OnShowFailed(text);
        });
    };
    ad.OnAdFullScreenContentClosed() += [this, executor, alive] {
        executor->ExecuteInUpdate([this, alive] {
            if (!alive.expired()) OnClosed();
        });
    };
    state = AdvState::Playing;
    ad.Show([this, executor, alive](const ads::Reward&) {
        executor->ExecuteInUpdate([this, alive] {
            if (!alive.expired()) OnReward();
        });
    });
}

void Admob_Interstitial_RewardedAd_Comp::OnReward() {
    state = AdvState::NoLoad;
    MyModule.RewardEvent().Raise(AdvType::IntersitialAd_RewardedAd, true);
    adlog::Info(kName, "Admob_Interstitial_RewardedAd_Comp Give Reward Succ!");
    adlog::Sink(MyModule, "Admob_Interstitial_RewardedAd_Comp Show Succ!");
}

void Admob_Interstitial_RewardedAd_Comp::OnClosed() {
    state = AdvState::NoLoad;
    MyModule.RewardEvent().Raise(AdvType::IntersitialAd_RewardedAd, false);
}

void Admob_Interstitial_RewardedAd_Comp::OnShowFailed(const std::string& error) {
    state = AdvState::NoLoad;
    MyModule.RewardEvent().Raise(AdvType::IntersitialAd_RewardedAd, false);
    adlog::Error(kName, "Admob_Interstitial_RewardedAd_Comp Show Failed:" + error);
    adlog::Sink(MyModule, "Admob_Interstitial_RewardedAd_Comp Show Failed:" + error);
}

void Admob_Interstitial_RewardedAd_Comp::Hide() {
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    state = AdvState::NoLoad;
}

}  // namespace game
