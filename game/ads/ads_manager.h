// AdsManager: the one place the game asks for ads. It lives on the start scene's object,
// survives every scene change, creates the ad network module, writes two first-run tuning
// defaults and then loads the game scene. Screens use it through AdsManager::Instance:
//
//   engine.events().AddListener("ads_fuhuo_evt", [] { ...grant the revive... });
//   AdsManager::Instance->GameShowReward("ads_fuhuo_evt");
//
// Nothing comes back when no video is ready, the show fails or the video is closed early.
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

    std::function<void(AdvType, bool)> advRewarCall;

private:
    void OnOpenScene(float time);

    std::unique_ptr<IAdv> advsdk;
    std::string event_reward;
};

}  // namespace game
