#include "game/ads/admob_banner_ad_comp.h"

#include "adsdk/banner_view.h"
#include "adsdk/mobile_ads.h"
#include "game/ads/ad_unit_log.h"
#include "game/ads/admob_module.h"

namespace game {

namespace {
constexpr const char* kName = "Admob_BannerAd_Comp";
}

Admob_BannerAd_Comp::Admob_BannerAd_Comp(AdmobModule& module) : MyModule(module) {
    if (auto it = MyModule.advs.find(AdvType::BannerAd); it != MyModule.advs.end())
        adUnitId = it->second;
}

Admob_BannerAd_Comp::~Admob_BannerAd_Comp() = default;

void Admob_BannerAd_Comp::Request(AdPosition advpos) {
    if (!adUnitId || adUnitId->empty()) {
        adlog::Error(kName, "Admob_BannerAd_Comp No adUnitId");
        adlog::Sink(MyModule, "Admob_BannerAd_Comp No adUnitId");
        return;
    }
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    state = AdvState::Loading;
    // The previous view is not destroyed here: callers hide (which destroys) before asking again.
    bannerView = std::make_unique<ads::BannerView>(MyModule.sdk(), *adUnitId, ads::AdSize::Banner(),
                                                   static_cast<ads::AdPosition>(advpos));
    ads::BannerView* view = bannerView.get();
    std::weak_ptr<int> alive = alive_;
    // Banner notices arrive on the game thread.
    view->OnBannerAdLoaded() += [this, alive, view] {
        if (alive.expired()) return;
        state = AdvState::Loaded;
        MyModule.LoadEvent().Raise(AdvType::BannerAd, true);
        if (bannerView.get() == view) view->Hide();
        adlog::Info(kName, "Admob_BannerAd_Comp Request Succ!");
        adlog::Sink(MyModule, "Admob_BannerAd_Comp Request Succ!");
    };
    view->OnBannerAdLoadFailed() += [this, alive](const ads::LoadAdError& error) {
        if (alive.expired()) return;
        state = AdvState::NoLoad;
        MyModule.LoadEvent().Raise(AdvType::BannerAd, false);
        adlog::Error(kName, "Admob_BannerAd_Comp Request Failer:" + error.ToString());
        adlog::Sink(MyModule, "Admob_BannerAd_Comp Request Failer:" + error.ToString());
    };
    view->LoadAd(ads::AdRequest());
}

void Admob_BannerAd_Comp::Show(AdPosition) {
    state = AdvState::Playing;
    if (bannerView) bannerView->Show();
}

void Admob_BannerAd_Comp::Hide() {
    if (state == AdvState::Loading || state == AdvState::Loaded) return;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    state = AdvState::NoLoad;
}

}  // namespace game
