// The banner unit. Each request makes a new banner view; a loaded banner is hidden at once and
// appears only on Show, where it was created (the position given to Show does not move it).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/adv_state.h"
#include "game/ads/adv_types.h"

namespace ads {
class BannerView;
}

namespace game {

class AdmobModule;

class Admob_BannerAd_Comp {
public:
    explicit Admob_BannerAd_Comp(AdmobModule& module);
    ~Admob_BannerAd_Comp();

    void Request(AdPosition advpos);
    bool IsReady() const { return state == AdvState::Loaded; }
    void Show(AdPosition advpos);
    void Hide();

    AdmobModule& MyModule;
    std::optional<std::string> adUnitId;
    AdvState state = AdvState::NoLoad;
    std::unique_ptr<ads::BannerView> bannerView;

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
