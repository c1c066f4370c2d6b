// AdmobModule: the ad network module. It starts the ads SDK, keeps the ad unit map and owns
// one component per format; the components raise its callback lists. The start-up report is
// raised on the game thread (the SDK finishes starting on a thread of its own).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/ad_units.h"
#include "game/ads/iadv.h"

namespace ads {
class MobileAds;
}

namespace game {

class Admob_BannerAd_Comp;
class Admob_InterstitialAd_Comp;
class Admob_Video_RewardedAd_Comp;
class Admob_Interstitial_RewardedAd_Comp;

class AdmobModule : public IAdv {
public:
    AdmobModule(ads::MobileAds& sdk, AdvInitializationEvent initializationEvent, AdvUnitMap _advs);
    ~AdmobModule() override;
    AdmobModule(const AdmobModule&) = delete;
    AdmobModule& operator=(const AdmobModule&) = delete;

    // Asks the SDK to start; called by construction.
    void Initialize();

    AdvvWeights Weights() const override { return weights_; }
    void SetWeights(AdvvWeights value) override { weights_ = value; }
    AdvInitializationEvent InitializationEvent() const override { return initializationEvent_; }
    void SetInitializationEvent(AdvInitializationEvent value) override {
        initializationEvent_ = std::move(value);
    }
    AdvLoadEvent LoadEvent() const override { return loadEvent_; }
    void SetLoadEvent(AdvLoadEvent value) override { loadEvent_ = std::move(value); }
    AdvRewardEvent RewardEvent() const override { return rewardEvent_; }
    void SetRewardEvent(AdvRewardEvent value) override { rewardEvent_ = std::move(value); }
    AdvClosedEvent ClosedEvent() const override { return closedEvent_; }
    void SetClosedEvent(AdvClosedEvent value) override { closedEvent_ = std::move(value); }

    void BannerAd_Load(AdPosition advpos) override;
    bool BannerAd_IsReady() override;
    void BannerAd_Show(AdPosition advpos) override;
    void BannerAd_Hide() override;
    void Intersitial_Load() override;
    bool Intersitial_IsReady() override;
    void Intersitial_Show() override;
    void Intersitial_Hide() override;
    void Video_RewardedAd_Load() override;
    bool Video_RewardedAd_IsReady() override;
    void Video_RewardedAd_Show() override;
    void Video_RewardedAd_Hide() override;
    void Interstitial_RewardedAd_Load() override;
    void Interstitial_RewardedAd_Show() override;
    void Interstitial_RewardedAd_Hide() override;
    bool Interstitial_RewardedAd_IsReady() override;

    AdvUnitMap advs;
    // Optional second sink for the components' log lines.
    std::function<void(const std::string&)> logEvent;

    ads::MobileAds& sdk() const { return sdk_; }
    // The components, for tests that drive one format directly.
    Admob_BannerAd_Comp& bannerComp() { return *BannerAd_Comp; }
    Admob_InterstitialAd_Comp& interstitialComp() { return *InterstitialAd_Comp; }
    Admob_Video_RewardedAd_Comp& videoComp() { return *Video_RewardedAd_Comp; }
    Admob_Interstitial_RewardedAd_Comp& rewardedInterstitialComp() {
        return *Interstitial_RewardedAd_Comp;
    }

private:
    ads::MobileAds& sdk_;
    AdvvWeights weights_ = AdvvWeights::Low;
    AdvInitializationEvent initializationEvent_;
    AdvLoadEvent loadEvent_;
    AdvRewardEvent rewardEvent_;
    AdvClosedEvent closedEvent_;
    std::unique_ptr<Admob_BannerAd_Comp> BannerAd_Comp;
    std::unique_ptr<Admob_InterstitialAd_Comp> InterstitialAd_Comp;
    std::unique_ptr<Admob_Video_RewardedAd_Comp> Video_RewardedAd_Comp;
    std::unique_ptr<Admob_Interstitial_RewardedAd_Comp> Interstitial_RewardedAd_Comp;
    // Work handed to the SDK's executor checks this, so none runs after the module is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
