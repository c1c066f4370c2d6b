// AdsManager: the one place the game asks for ads. It lives on the start scene's object,
// survives every scene change, creates the ad network module, writes two first-run tuning
// defaults and then loads the game scene. Screens use it through AdsManager::Instance:
//
//   engine.events().AddListener("ads_fuhuo_evt", [] { ...grant the revive... });
//   AdsManager::Instance->GameShowReward("ads_fuhuo_evt");
//
// Nothing comes back to the caller when no video is ready, the show fails or the video is
// closed early; the player is told through `onTip` instead. A load that fails is tried again
// after 2, 4, 8 … 64 seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "game/ads/adv_callbacks.h"
#include "game/ads/adv_types.h"

namespace game {

class IAdv;

class AdsManager : public eng::Component {
public:
    static AdsManager* Instance;

    AdvLoadEvent LoadEvent;
    // Shows a short message to the player, given by its text id (the game scene sets it and
    // says it in the player's language; empty: nothing shown).
    std::function<void(const std::string& textId)> onTip;

    static constexpr const char* kTipVideoNotReady = "ads.video_not_ready";
    static constexpr const char* kTipVideoNotFinished = "ads.video_not_finished";
    // Waits before the retries of a failed load: the first, then doubled up to the last.
    static constexpr float kFirstRetrySeconds = 2;
    static constexpr float kMaxRetrySeconds = 64;

    AdsManager();
    ~AdsManager() override;

    void Awake() override;
    void OnDestroy() override;

    void GameShowReward(const std::string& event_str);
    void UI_ShowRewardedVideo();
    void ShowRewardedAdv(AdvType adv, std::function<void(AdvType, bool)> call);
    void LoadAdv(AdvType adv, AdPosition advpos);
    bool IsReady(AdvType adv);
    void ShowAdv(AdvType adv);
    void ShowBanner(AdPosition advpos);
    void HideAdv(AdvType adv);
    void UI_ShowBanner();
    void UI_HideBanner();
    void AdvInitialization(IAdv& adv, bool isinitialization, const std::string& message);

    // Hooks a network with more formats would use; here they do nothing.
    void UI_ShowIntersitial() {}
    void UI_ShowFullscreenVideo() {}
    void UI_ShowSplash() {}
    void UI_SendTestEvent() {}
    void GameSendTestEvent(const std::string& evt_str, const std::string& info_str) {}
    void OnGameStarted(const std::string& level) {}
    void OnGameFinished(const std::string& level) {}
    void OnGameFailed(const std::string& level) {}

    // The module, for tests and tools; empty until start-up has created it.
    IAdv* module() const { return advsdk.get(); }

protected:
    void AdvLoad(AdvType atype, bool isload);
    void AdvReward(AdvType atype, bool isload);
    void AdvClosed(AdvType atype);

    std::function<void(AdvType, bool)> advRewarCall;

private:
    void OnOpenScene(float time);
    void Tip(const char* textId);
    // After a load of `atype` ended: back to the first wait on success, else one retry.
    void ScheduleRetry(AdvType atype, bool loaded);

    std::unique_ptr<IAdv> advsdk;
    std::string event_reward;
    struct Retry {
        float wait = kFirstRetrySeconds;
        bool pending = false;
        int generation = 0;  // a success moves it on, so a retry still waiting is dropped
    };
    Retry retries_[4];
    AdPosition bannerPos_ = AdPosition::Bottom;  // of the last banner request
};

}  // namespace game
