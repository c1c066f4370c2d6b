// The banner unit. Each request makes a new banner view; a loaded banner is hidden at once and
// appears only on Show, where it was created (the position given to Show does not move it).
#pragma once

#include <memory>
#include <string>

#include "game/ads/ad_unit_comp.h"

namespace ads {
class BannerView;
}

namespace game {

class Admob_BannerAd_Comp : public AdUnitComp {
public:
    explicit Admob_BannerAd_Comp(AdmobModule& module);
    ~Admob_BannerAd_Comp() override;

    void Request(AdPosition advpos);
    void Show(AdPosition advpos);

    std::unique_ptr<ads::BannerView> bannerView;

private:
    void LoadSucceeded() override;
    void LoadFailed(const std::string& error) override;
    void DestroyAd() override;

    // The view whose load just ended; hidden only while it is still the current one.
    ads::BannerView* loadedView_ = nullptr;
};

}  // namespace game
