#include "game/ads/admob_banner_ad_comp.h"

#include "adsdk/banner_view.h"

namespace game {

Admob_BannerAd_Comp::Admob_BannerAd_Comp(AdmobModule& module)
    : AdUnitComp(module, AdvType::BannerAd, "Admob_BannerAd_Comp") {}

Admob_BannerAd_Comp::~Admob_BannerAd_Comp() = default;

void Admob_BannerAd_Comp::Request(AdPosition advpos) {
    if (!BeginRequest()) return;
    // The previous view is not destroyed here: callers hide (which destroys) before asking again.
    bannerView = std::make_unique<ads::BannerView>(sdk(), *adUnitId, ads::AdSize::Banner(),
                                                   static_cast<ads::AdPosition>(advpos));
    ads::BannerView* view = bannerView.get();
    // Banner notices arrive on the game thread.
    view->OnBannerAdLoaded() += [this, alive = alive(), view] {
        if (alive.expired()) return;
        loadedView_ = view;
        EndLoad(true);
    };
    view->OnBannerAdLoadFailed() += [this, alive = alive()](const ads::LoadAdError& error) {
        if (!alive.expired()) EndLoad(false, error.ToString());
    };
    view->LoadAd(ads::AdRequest());
}

void Admob_BannerAd_Comp::LoadSucceeded() {
    if (bannerView.get() == loadedView_) loadedView_->Hide();
    Info("Admob_BannerAd_Comp Request Succ!");
    Sink("Admob_BannerAd_Comp Request Succ!");
}

void Admob_BannerAd_Comp::LoadFailed(const std::string& error) {
    Error("Admob_BannerAd_Comp Request Failer:" + error);
    Sink("Admob_BannerAd_Comp Request Failer:" + error);
}

void Admob_BannerAd_Comp::Show(AdPosition) {
    state = AdvState::Playing;
    if (bannerView) bannerView->Show();
}

void Admob_BannerAd_Comp::DestroyAd() {
    DestroyAndDrop(bannerView);
}

}  // namespace game
