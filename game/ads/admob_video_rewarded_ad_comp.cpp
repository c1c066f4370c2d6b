#include "game/ads/admob_video_rewarded_ad_comp.h"

#include "adsdk/mobile_ads.h"
#include "adsdk/rewarded_ad.h"
#include "game/ads/ad_unit_log.h"
#include "game/ads/admob_module.h"

namespace game {

namespace {
constexpr const char* kName = "Admob_Video_RewardedAd_Comp";
}

Admob_Video_RewardedAd_Comp::Admob_Video_RewardedAd_Comp(AdmobModule& module) : MyModule(module) {
    if (auto it = MyModule.advs.find(AdvType::Video_RewardedAd); it != MyModule.advs.end())
        adUnitId = it->second;
}

void Admob_Video_RewardedAd_Comp::Request() {
    if (!adUnitId || adUnitId->empty()) {
        adlog::Error(kName, "Admob_Video_RewardedAd_Comp No adUnitId");
        adlog::Sink(MyModule, "Admob_Video_RewardedAd_Comp No adUnitId");
        return;
    }
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    state = AdvState::Loading;
    std::weak_ptr<int> alive = alive_;
    ads::RewardedAd::Load(
        MyModule.sdk(), *adUnitId, ads::AdRequest(),
        [this, alive](std::shared_ptr<ads::RewardedAd> ad, const ads::LoadAdError* error) {
            if (!alive.expired()) OnLoaded(std::move(ad), error);
        });
}

void Admob_Video_RewardedAd_Comp::OnLoaded(std::shared_ptr<ads::RewardedAd> ad,
                                           const ads::LoadAdError* error) {
    if (!ad || error) {
        std::string text = error ? error->ToString() : "";
        state = AdvState::NoLoad;
        MyModule.LoadEvent().Raise(AdvType::Video_RewardedAd, false);
        adlog::Error(kName, "Rewarded ad failed to load an ad with error : " + text);
        adlog::Sink(MyModule, "Admob_Video_RewardedAd_Comp Request Failed" + text);
        return;
    }
    adlog::Info(kName, "Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    rewardedAd = std::move(ad);
    state = AdvState::Loaded;
    MyModule.LoadEvent().Raise(AdvType::Video_RewardedAd, true);
    adlog::Sink(MyModule, "Admob_Video_RewardedAd_Comp Request Succ");
}

void Admob_Video_RewardedAd_Comp::Show() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        state = AdvState::NoLoad;
        MyModule.RewardEvent().Raise(AdvType::Video_RewardedAd, false);
        return;
    }
    // Both run on an SDK thread: they only hand work to the executor.
    ads::EventExecutor* executor = &MyModule.sdk().executor();
    std::weak_ptr<int> alive = alive_;
    rewardedAd->OnAdFullScreenContentFailed() += [this, executor, alive](const ads::AdError& e) {
        executor->ExecuteInUpdate([this, alive, text = e.ToString()] {
            if (!alive.expired()) OnShowFailed(text);
        });
    };
    state = AdvState::Playing;
    rewardedAd->Show([this, executor, alive](const ads::Reward&) {
        executor->ExecuteInUpdate([this, alive] {
            if (!alive.expired()) OnReward();
        });
    });
}

void Admob_Video_RewardedAd_Comp::OnReward() {
    adlog::Info(kName, "Admob_Video_RewardedAd_Comp Give Reward Succ!");
    // Back to NoLoad before the raise, so a handler that asks for the next video starts a load.
    state = AdvState::NoLoad;
    MyModule.RewardEvent().Raise(AdvType::Video_RewardedAd, true);
}

void Admob_Video_RewardedAd_Comp::OnShowFailed(const std::string& error) {
    state = AdvState::NoLoad;
    MyModule.RewardEvent().Raise(AdvType::Video_RewardedAd, false);
    adlog::Error(kName, "Admob_Video_RewardedAd_Comp Show Failed:" + error);
    adlog::Sink(MyModule, "Admob_Video_RewardedAd_Comp Show Failed" + error);
}

void Admob_Video_RewardedAd_Comp::Hide() {
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    state = AdvState::NoLoad;
}

}  // namespace game
