/*
 * Carries the game's ad requests to the network module and turns the module's events into rewards,
 * tips and retries. Awake creates the module, and handlers are attached and the first loads
 * started only once it reports success. A reward request passes a readiness check, leaves one
 * callback in advRewarCall and starts the show; AdvReward later takes that callback out and runs
 * it, which broadcasts the remembered event name and loads the next video. Load results go through
 * AdvLoad to outside listeners and then to a retry timer kept per format.
 */
#include "game/ads/ads_manager.h"

#include <algorithm>
#include <iterator>

#include "adsdk/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_units.h"
#include "game/ads/admob_module.h"
#include "game/data/data_infos.h"
#include "game/data/saved_settings.h"

namespace game {

AdsManager* AdsManager::Instance = nullptr;

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::Awake() {
    Instance = this;
    AdvInitializationEvent initialization = [this](IAdv& adv, bool ok, const std::string& message) {
        AdvInitialization(adv, ok, message);
    };
    AdvUnitMap units = AdUnitIds::FromPrefs(engine().prefs()).ToMap();
    advsdk = std::make_unique<AdmobModule>(ads::MobileAds::Of(engine()), initialization, units);
    // OnOpenScene soon replaces the start scene; without this the object would go with it, taking
    // the module and the stored callback along.
    world().DontDestroyOnLoad(object());
    eng::Prefs& prefs = engine().prefs();
    WriteSavedDefault(prefs, DataInfos::enemy_number);
    WriteSavedDefault(prefs, DataInfos::scene_size);
    OnOpenScene(0);
}

void AdsManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a newer manager stays reachable.
    if (Instance == this) Instance = nullptr;
}

// On failure nothing is attached or loaded. On success the handlers go in before the loads, so the
// first results already reach AdvLoad and its retries.
void AdsManager::AdvInitialization(IAdv& adv, bool isinitialization, const std::string& message) {
    if (!isinitialization) return;
    // Event lists are values: each is read, extended and written back, which keeps handlers the
    // module already had.
    AdvLoadEvent load = adv.LoadEvent();
    load += [this](AdvType atype, bool isload) { AdvLoad(atype, isload); };
    adv.SetLoadEvent(load);
    AdvRewardEvent reward = adv.RewardEvent();
    reward += [this](AdvType atype, bool isload) { AdvReward(atype, isload); };
    adv.SetRewardEvent(reward);
    AdvClosedEvent closed = adv.ClosedEvent();
    closed += [this](AdvType atype) { AdvClosed(atype); };
    adv.SetClosedEvent(closed);
    LoadAdv(AdvType::BannerAd, AdPosition::Bottom);
    LoadAdv(AdvType::Video_RewardedAd, AdPosition::Bottom);
}

void AdsManager::GameShowReward(const std::string& event_str) {
    event_reward = event_str;
    UI_ShowRewardedVideo();
}

void AdsManager::UI_ShowRewardedVideo() {
    // When no video is ready, the tap only starts a load; the video is not shown once that load
    // ends, so the player has to ask again.
    if (!IsReady(AdvType::Video_RewardedAd)) {
        LoadAdv(AdvType::Video_RewardedAd, AdPosition::Bottom);
        Tip(kTipVideoNotReady);
        return;
    }
    ShowRewardedAdv(AdvType::Video_RewardedAd, [this](AdvType atype, bool issucc) {
        eng::Log::Info("AdsManager", "AdsManager UI_ShowRewardedVideo atype:" + AdvTypeName(atype) +
                                         " issucc:" + (issucc ? "True" : "False"));
        // The name is read from event_reward when the outcome arrives, not captured when the show
        // starts.
        if (issucc) engine().events().Broadcast(event_reward);
        // EndShow sets NoLoad before it raises the reward event, so a fresh load can start here
        // after either outcome.
        LoadAdv(AdvType::Video_RewardedAd, AdPosition::Bottom);
        // An ad that expired or failed to show: to the player it was not ready.
        if (!issucc) Tip(kTipVideoNotReady);
    });
}

void AdsManager::ShowRewardedAdv(AdvType adv, std::function<void(AdvType, bool)> call) {
    if (advsdk && adv == AdvType::IntersitialAd && advsdk->Interstitial_RewardedAd_IsReady()) {
        // Stored before the show: a show that cannot start reports at once and must find it.
        advRewarCall = std::move(call);
        advsdk->Interstitial_RewardedAd_Show();
        return;
    }
    if (advsdk && adv == AdvType::Video_RewardedAd && advsdk->Video_RewardedAd_IsReady()) {
        advRewarCall = std::move(call);
        advsdk->Video_RewardedAd_Show();
        return;
    }
    // Here `call` is dropped without being run, so the caller gets no result and only the log
    // tells.
    eng::Log::Error("AdsManager", "ShowRewardedAdv " + AdvTypeName(adv) + " No Can Use Adv!");
}

void AdsManager::LoadAdv(AdvType adv, AdPosition advpos) {
    if (!advsdk) return;
    switch (adv) {
        case AdvType::BannerAd:
            // Remembered so that a retry asks for the same place; the other formats ignore
            // `advpos`.
            bannerPos_ = advpos;
            advsdk->BannerAd_Load(advpos);
            break;
        case AdvType::IntersitialAd:
            advsdk->Intersitial_Load();
            break;
        case AdvType::Video_RewardedAd:
            advsdk->Video_RewardedAd_Load();
            break;
        case AdvType::IntersitialAd_RewardedAd:
            advsdk->Interstitial_RewardedAd_Load();
            break;
    }
}

bool AdsManager::IsReady(AdvType adv) {
    // ShowAdv and ShowBanner rely on this false to use advsdk without a null check of their own.
    if (!advsdk) return false;
    switch (adv) {
        case AdvType::BannerAd:
            return advsdk->BannerAd_IsReady();
        case AdvType::IntersitialAd:
            return advsdk->Intersitial_IsReady();
        case AdvType::Video_RewardedAd:
            return advsdk->Video_RewardedAd_IsReady();
        case AdvType::IntersitialAd_RewardedAd:
            return advsdk->Interstitial_RewardedAd_IsReady();
    }
    return false;
}

void AdsManager::ShowAdv(AdvType adv) {
    if (adv == AdvType::IntersitialAd && IsReady(AdvType::IntersitialAd))
        advsdk->Intersitial_Show();
}

void AdsManager::ShowBanner(AdPosition advpos) {
    if (IsReady(AdvType::BannerAd)) advsdk->BannerAd_Show(advpos);
}

void AdsManager::HideAdv(AdvType adv) {
    if (!advsdk) return;
    switch (adv) {
        case AdvType::BannerAd:
            advsdk->BannerAd_Hide();
            break;
        case AdvType::IntersitialAd:
            advsdk->Intersitial_Hide();
            break;
        case AdvType::Video_RewardedAd:
            advsdk->Video_RewardedAd_Hide();
            break;
        case AdvType::IntersitialAd_RewardedAd:
            advsdk->Interstitial_RewardedAd_Hide();
            break;
    }
}

void AdsManager::UI_ShowBanner() {
    ShowBanner(AdPosition::Top);
}

void AdsManager::UI_HideBanner() {
    HideAdv(AdvType::BannerAd);
    LoadAdv(AdvType::BannerAd, AdPosition::Bottom);
}

void AdsManager::AdvLoad(AdvType atype, bool isload) {
    if (!LoadEvent.empty()) LoadEvent.Raise(atype, isload);
    ScheduleRetry(atype, isload);
}

void AdsManager::ScheduleRetry(AdvType atype, bool loaded) {
    auto index = static_cast<size_t>(atype);
    // A value outside the enumeration has no retry slot; a negative one becomes a huge size_t and
    // is rejected here too.
    if (index >= std::size(retries_)) return;
    Retry& retry = retries_[index];
    if (loaded) {
        // Wait and pending return to their defaults, but the generation must move on: reset to 0,
        // it could match a retry still waiting from generation 0.
        retry = Retry{.generation = retry.generation + 1};
        return;
    }
    // Without a retry a failed banner stays away until the next return home, a failed video
    // until the next tap.
    if (retry.pending) return;
    retry.pending = true;
    float wait = retry.wait;
    // Doubled for the next failure, after this one's wait was read: waits run 2, 4, 8, 16, 32, 64,
    // then stay at 64 because min(128, 64) is 64.
    retry.wait = std::min(retry.wait * 2, kMaxRetrySeconds);
    Invoke(
        [this, atype, generation = retry.generation] {
            Retry& due = retries_[static_cast<size_t>(atype)];
            // A retry queued at generation 0 finds 1 after a success and stops, leaving `pending`
            // alone, since that may now belong to a newer retry.
            if (due.generation != generation) return;
            // Cleared before the load, so that its failure can queue the next retry.
            due.pending = false;
            // As every banner request: the old view goes before a new one is made.
            if (atype == AdvType::BannerAd) HideAdv(atype);
            LoadAdv(atype, atype == AdvType::BannerAd ? bannerPos_ : AdPosition::Bottom);
        },
        wait);
}

void AdsManager::AdvClosed(AdvType atype) {
    eng::Log::Info("AdsManager", "AdsManager AdvClosed atype:" + AdvTypeName(atype));
    // The pending callback stays: as before, a close is no outcome.
    if (atype == AdvType::Video_RewardedAd && advRewarCall) Tip(kTipVideoNotFinished);
}

void AdsManager::Tip(const char* textId) {
    if (onTip) onTip(textId);
}

// `isload` here means that the reward was earned, not that an ad was loaded.
void AdsManager::AdvReward(AdvType atype, bool isload) {
    eng::Log::Info("AdsManager", "AdsManager AdvReward atype:" + AdvTypeName(atype));
    // Cleared before the call, so a callback that starts the next show keeps its own.
    auto call = std::move(advRewarCall);
    // A moved-from std::function has an unspecified value, and AdvClosed tests this one, so it is
    // emptied explicitly.
    advRewarCall = nullptr;
    if (call) call(atype, isload);
}

void AdsManager::OnOpenScene(float time) {
    // Counted in frames as well as seconds: a wait of 0 still ends on a later frame, never in
    // the one that started it.
    const uint64_t startFrame = engine().time().frameCount;
    const double due = engine().time().time + time;
    StartRoutine([this, startFrame, due]() -> float {
        const eng::Time& now = engine().time();
        // The 1e-9 keeps rounding from costing an extra frame. With `time` 0 the starting frame
        // returns 0 and the next one loads scene 1.
        if (now.frameCount == startFrame || now.time + 1e-9 < due)
            return static_cast<float>(std::max(0.0, due - now.time));
        engine().scenes().LoadScene(1);
        return -1;
    });
}

}  // namespace game
