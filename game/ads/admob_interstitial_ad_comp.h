// The plain interstitial unit. Reachable through the module; no screen shows one, and a show
// reports no outcome.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/adv_state.h"

namespace ads {
class InterstitialAd;
class LoadAdError;
}  // namespace ads

namespace game {

class AdmobModule;

class Admob_InterstitialAd_Comp {
public:
    explicit Admob_InterstitialAd_Comp(AdmobModule& module);

    void Request();
    bool IsReady() const { return state == AdvState::Loaded; }
    void Show();
    void Hide();

    AdmobModule& MyModule;
    std::optional<std::string> adUnitId;
    AdvState state = AdvState::NoLoad;
    std::shared_ptr<ads::InterstitialAd> interstitial;

private:
    void OnLoaded(std::shared_ptr<ads::InterstitialAd> ad, const ads::LoadAdError* error);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
