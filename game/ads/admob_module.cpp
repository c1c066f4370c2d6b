/*
 * Joins the game-facing interface to one component per ad format. Calls are forwarded to the
 * component, which holds a reference to this module and reports back by raising the module's
 * callback lists. Construction builds the components and then starts the SDK, whose answer comes
 * back later through the executor.
 */
#include "game/ads/admob_module.h"

#include "adsdk/mobile_ads.h"
#include "game/ads/admob_banner_ad_comp.h"
#include "game/ads/admob_interstitial_ad_comp.h"
#include "game/ads/admob_interstitial_rewarded_ad_comp.h"
#include "game/ads/admob_video_rewarded_ad_comp.h"

namespace game {

AdmobModule::AdmobModule(ads::MobileAds& sdk, AdvInitializationEvent initializationEvent,
                         AdvUnitMap _advs)
    : advs(std::move(_advs)), sdk_(sdk), initializationEvent_(std::move(initializationEvent)) {
    // The components come before Initialize because a handler of the start-up report may load ads
    // at once, and the forwarding methods dereference these pointers unchecked.
    BannerAd_Comp = std::make_unique<Admob_BannerAd_Comp>(*this);
    InterstitialAd_Comp = std::make_unique<Admob_InterstitialAd_Comp>(*this);
    Video_RewardedAd_Comp = std::make_unique<Admob_Video_RewardedAd_Comp>(*this);
    Interstitial_RewardedAd_Comp = std::make_unique<Admob_Interstitial_RewardedAd_Comp>(*this);
    Initialize();
}

// Defined here, where the component types are complete; the header only declares them, and
// unique_ptr needs the full type to delete it.
AdmobModule::~AdmobModule() = default;

void AdmobModule::Initialize() {
    // The SDK reports from a thread of its own; the facade loads ads from the report, so it is
    // raised on the game thread. The status is not looked at: the report is always a success.
    ads::EventExecutor* executor = &sdk_.executor();
    // A weak copy lets the queued work see that the module is gone without keeping the token alive
    // itself. The executor pointer is also taken up front, so the SDK's callback reads no member.
    std::weak_ptr<int> alive = alive_;
    sdk_.Initialize([this, executor, alive](const ads::InitializationStatus&) {
        executor->ExecuteInUpdate([this, alive] {
            // The list is fetched when the queued work runs, so a handler set after construction
            // but before then is still called.
            if (!alive.expired()) InitializationEvent().Raise(*this, true, "Initialization Succ!");
        });
    });
}

void AdmobModule::BannerAd_Load(AdPosition advpos) {
    BannerAd_Comp->Request(advpos);
}
bool AdmobModule::BannerAd_IsReady() {
    return BannerAd_Comp->IsReady();
}
void AdmobModule::BannerAd_Show(AdPosition advpos) {
    BannerAd_Comp->Show(advpos);
}
void AdmobModule::BannerAd_Hide() {
    BannerAd_Comp->Hide();
}

void AdmobModule::Intersitial_Load() {
    InterstitialAd_Comp->Request();
}
bool AdmobModule::Intersitial_IsReady() {
    return InterstitialAd_Comp->IsReady();
}
void AdmobModule::Intersitial_Show() {
    InterstitialAd_Comp->Show();
}
void AdmobModule::Intersitial_Hide() {
    InterstitialAd_Comp->Hide();
}

void AdmobModule::Video_RewardedAd_Load() {
    Video_RewardedAd_Comp->Request();
}
bool AdmobModule::Video_RewardedAd_IsReady() {
    return Video_RewardedAd_Comp->IsReady();
}
void AdmobModule::Video_RewardedAd_Show() {
    Video_RewardedAd_Comp->Show();
}
void AdmobModule::Video_RewardedAd_Hide() {
    Video_RewardedAd_Comp->Hide();
}

void AdmobModule::Interstitial_RewardedAd_Load() {
    Interstitial_RewardedAd_Comp->Request();
}
void AdmobModule::Interstitial_RewardedAd_Show() {
    Interstitial_RewardedAd_Comp->Show();
}
void AdmobModule::Interstitial_RewardedAd_Hide() {
    Interstitial_RewardedAd_Comp->Hide();
}
bool AdmobModule::Interstitial_RewardedAd_IsReady() {
    return Interstitial_RewardedAd_Comp->IsReady();
}

}  // namespace game
