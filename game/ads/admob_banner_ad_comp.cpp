/*
 * Drives a banner view through request, load and show. Request builds the view, attaches its
 * handlers and starts the load; the outcome goes through the shared EndLoad into LoadSucceeded or
 * LoadFailed. The handlers carry a weak token, so a notice that comes after this component is
 * destroyed does nothing.
 */
#include "game/ads/admob_banner_ad_comp.h"

#include "adsdk/ad_types.h"
#include "adsdk/banner_view.h"

namespace game {

namespace {

// The banner position crosses to the SDK as its number: both enumerations must agree member
// by member.
constexpr bool Same(AdPosition ours, ads::AdPosition sdk) {
    return static_cast<int>(ours) == static_cast<int>(sdk);
}
// Checked at compile time, so renumbering a listed member in one enumeration stops the build.
static_assert(Same(AdPosition::Top, ads::AdPosition::Top) &&
              Same(AdPosition::Bottom, ads::AdPosition::Bottom) &&
              Same(AdPosition::TopLeft, ads::AdPosition::TopLeft) &&
              Same(AdPosition::TopRight, ads::AdPosition::TopRight) &&
              Same(AdPosition::BottomLeft, ads::AdPosition::BottomLeft) &&
              Same(AdPosition::BottomRight, ads::AdPosition::BottomRight) &&
              Same(AdPosition::Center, ads::AdPosition::Center));

}  // namespace

Admob_BannerAd_Comp::Admob_BannerAd_Comp(AdmobModule& module)
    : AdUnitComp(module, AdvType::BannerAd, "Admob_BannerAd_Comp") {}

Admob_BannerAd_Comp::~Admob_BannerAd_Comp() = default;

void Admob_BannerAd_Comp::Request(AdPosition advpos) {
    if (!BeginRequest()) return;
    // The previous view is not destroyed here: callers hide (which destroys) before asking again.
    bannerView = std::make_unique<ads::BannerView>(sdk(), *adUnitId, ads::AdSize::Banner(),
                                                   static_cast<ads::AdPosition>(advpos));
    // Lets the load handler name its own view without owning it, as bannerView may hold another by
    // then.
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
    // Started last, so both handlers are attached before a result can arrive.
    view->LoadAd(ads::AdRequest());
}

void Admob_BannerAd_Comp::LoadSucceeded() {
    // loadedView_ does not own its view, so it is used only while it matches the one bannerView
    // holds.
    if (bannerView.get() == loadedView_) loadedView_->Hide();
    Info("Admob_BannerAd_Comp Request Succ!");
    Sink("Admob_BannerAd_Comp Request Succ!");
}

void Admob_BannerAd_Comp::LoadFailed(const std::string& error) {
    Error("Admob_BannerAd_Comp Request Failer:" + error);
    Sink("Admob_BannerAd_Comp Request Failer:" + error);
}

void Admob_BannerAd_Comp::Show(AdPosition) {
    // Leaving Loaded makes IsReady false and lets both Hide and the next request past their
    // guards.
    state = AdvState::Playing;
    if (bannerView) bannerView->Show();
}

void Admob_BannerAd_Comp::DestroyAd() {
    DestroyAndDrop(bannerView);
}

}  // namespace game
