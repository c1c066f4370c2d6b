// Each engine has its own SDK, kept in the engine's services for as long as the engine lives.
#include <gtest/gtest.h>

#include <memory>

#include "adsdk/mobile_ads.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

std::unique_ptr<eng::Engine> MakeEngine() {
    return std::make_unique<eng::Engine>(eng::EngineConfig{}, eng::MakeNullDrivers(false));
}

TEST(SdkRoute, OneSdkPerEngineFoundThroughItsServices) {
    auto a = MakeEngine();
    auto b = MakeEngine();
    ads::MobileAds& sdkA = ads::MobileAds::Of(*a);
    EXPECT_EQ(&ads::MobileAds::Of(*a), &sdkA) << "made once";
    EXPECT_EQ(a->services().Find<ads::MobileAds>(), &sdkA);
    EXPECT_NE(&ads::MobileAds::Of(*b), &sdkA);

    ads::NetworkSettings rare;
    rare.fillRate = 0.25;
    sdkA.SetSettings(rare);
    EXPECT_EQ(ads::MobileAds::Of(*a).settings().fillRate, 0.25);
    EXPECT_EQ(ads::MobileAds::Of(*b).settings().fillRate, 1.0) << "b's SDK is its own";

    a.reset();
    auto c = MakeEngine();  // may sit where a was: it must not find a's SDK
    EXPECT_EQ(c->services().Find<ads::MobileAds>(), nullptr);
    EXPECT_EQ(ads::MobileAds::Of(*c).settings().fillRate, 1.0);
}

}  // namespace
