// The plain interstitial unit. Reachable through the module; no screen shows one, and a show
// reports no outcome.
#pragma once

#include <memory>
#include <string>

#include "game/ads/ad_unit_comp.h"

namespace ads {
class InterstitialAd;
}

namespace game {

class Admob_InterstitialAd_Comp : public AdUnitComp {
public:
    explicit Admob_InterstitialAd_Comp(AdmobModule& module);

    void Request();
    void Show();

    std::shared_ptr<ads::InterstitialAd> interstitial;

private:
    void LoadSucceeded() override;
    void LoadFailed(const std::string& error) override;
    void DestroyAd() override;
};

}  // namespace game
