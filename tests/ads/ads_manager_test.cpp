// The facade as the screens use it: rewards by event name, the banner, and what happens when
// no ad is ready or a show fails.
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads_test_env.h"
#include "engine/assets/json_reader.h"
#include "engine/events/event_bus.h"
#include "game/ads/admob_banner_ad_comp.h"
#include "game/ads/admob_interstitial_rewarded_ad_comp.h"
#include "game/ads/admob_module.h"
#include "game/ads/admob_video_rewarded_ad_comp.h"
#include "game/ads/ads_manager.h"
#include "game/lang/strings.h"

namespace {

using game::AdPosition;
using game::AdsManager;
using game::AdvState;
using game::AdvType;

class Facade : public adstest::AdsTest {
protected:
    // Creates the facade, lets the SDK start and the start-up loads end.
    void Start() {
        eng::Obj obj = engine->world().CreateObject("AdsManager");
        ads = obj->AddComponent<AdsManager>();
        Settle();  // start-up report: banner and video requested
        Settle();  // both loaded
    }
    game::AdmobModule& module() { return *dynamic_cast<game::AdmobModule*>(ads->module()); }
    void Count(const std::string& name) {
        counting.push_back(
            engine->events().AddListener(name, [this, name] { broadcasts.push_back(name); }));
    }
    bool Logged(const std::string& line) const {
        return AdsTest::Logged(eng::LogLevel::Info, line);
    }

    AdsManager* ads = nullptr;
    std::vector<std::string> broadcasts;
    std::vector<eng::EventBus::Subscription> counting;
};

TEST_F(Facade, EarnedRewardBroadcastsItsNameOnceAndRequestsTheNextVideo) {
    Start();
    ASSERT_EQ(AdsManager::Instance, ads);
    ASSERT_TRUE(ads->IsReady(AdvType::Video_RewardedAd));
    Count("ads_fuhuo_evt");
    ads->GameShowReward("ads_fuhuo_evt");
    Settle();
    EXPECT_EQ(broadcasts, std::vector<std::string>{"ads_fuhuo_evt"});
    EXPECT_TRUE(Logged("AdsManager AdvReward atype:Video_RewardedAd"));
    EXPECT_TRUE(Logged("AdsManager UI_ShowRewardedVideo atype:Video_RewardedAd issucc:True"));
    EXPECT_EQ(module().videoComp().state, AdvState::Loading);
    Settle();
    EXPECT_EQ(broadcasts.size(), 1u);
    EXPECT_TRUE(ads->IsReady(AdvType::Video_RewardedAd));
}

TEST_F(Facade, NoVideoReadyStartsALoadAndTheLaterNameIsTheOneBroadcast) {
    sdk().ScriptNextLoad(true);   // banner
    sdk().ScriptNextLoad(false);  // video
    Start();
    ASSERT_FALSE(ads->IsReady(AdvType::Video_RewardedAd));
    Count("ads_fuhuo_evt");
    Count("ads_shop_item");

    ads->GameShowReward("ads_fuhuo_evt");
    EXPECT_EQ(module().videoComp().state, AdvState::Loading);
    EXPECT_EQ(sdk().pendingLoads(), 1u);
    Settle();
    EXPECT_TRUE(broadcasts.empty());
    ASSERT_TRUE(ads->IsReady(AdvType::Video_RewardedAd));

    ads->GameShowReward("ads_shop_item");
    Settle();
    EXPECT_EQ(broadcasts, std::vector<std::string>{"ads_shop_item"});
}

TEST_F(Facade, FailedShowBroadcastsNothingLogsFalseAndRequestsTheNextVideo) {
    Start();
    Count("skill_zjl_get");
    sdk().ScriptNextShow(ads::ShowOutcome::FailToShow);
    ads->GameShowReward("skill_zjl_get");
    Settle();
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_TRUE(Logged("AdsManager UI_ShowRewardedVideo atype:Video_RewardedAd issucc:False"));
    EXPECT_EQ(module().videoComp().state, AdvState::Loading);
}

TEST_F(Facade, VideoClosedEarlyBroadcastsNothingAndTheNextCallRequestsAVideo) {
    Start();
    Count("ads_reward_double_event");
    sdk().ScriptNextShow(ads::ShowOutcome::CloseEarly);
    ads->GameShowReward("ads_reward_double_event");
    Settle();
    EXPECT_TRUE(broadcasts.empty());
    EXPECT_EQ(module().videoComp().state, AdvState::Playing);
    ads->GameShowReward("ads_reward_double_event");
    EXPECT_EQ(module().videoComp().state, AdvState::Loading);
}

TEST_F(Facade, ShowRewardedAdvRefusesWhatItCannotShowAndNeverCallsBack) {
    Start();
    struct Case {
        AdvType type;
        const char* line;
    };
    const Case cases[] = {
        {AdvType::BannerAd, "ShowRewardedAdv BannerAd No Can Use Adv!"},
        {AdvType::IntersitialAd_RewardedAd,
         "ShowRewardedAdv IntersitialAd_RewardedAd No Can Use Adv!"},
        // The rewarded interstitial was never loaded.
        {AdvType::IntersitialAd, "ShowRewardedAdv IntersitialAd No Can Use Adv!"},
        {static_cast<AdvType>(9), "ShowRewardedAdv 9 No Can Use Adv!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.clear();
        bool called = false;
        ads->ShowRewardedAdv(c.type, [&](AdvType, bool) { called = true; });
        Settle();
        EXPECT_EQ(Lines(eng::LogLevel::Error), std::vector<std::string>{c.line});
        EXPECT_FALSE(called);
    }
}

TEST_F(Facade, RewardedInterstitialIsShownForIntersitialAdAndOnlyItsFirstOutcomeCounts) {
    Start();
    ads->LoadAdv(AdvType::IntersitialAd_RewardedAd, AdPosition::Bottom);
    Settle();
    std::vector<std::pair<AdvType, bool>> calls;
    sdk().ScriptNextShow(ads::ShowOutcome::Earn);  // the reward, then the close
    ads->ShowRewardedAdv(AdvType::IntersitialAd,
                         [&](AdvType t, bool ok) { calls.emplace_back(t, ok); });
    Settle();
    EXPECT_EQ(calls,
              (std::vector<std::pair<AdvType, bool>>{{AdvType::IntersitialAd_RewardedAd, true}}));
}

TEST_F(Facade, BannerShowsAtTheBottomWhateverPositionItIsGiven) {
    eng::Obj obj = engine->world().CreateObject("AdsManager");
    ads = obj->AddComponent<AdsManager>();
    ads->ShowBanner(AdPosition::Top);  // nothing is loaded before the SDK has started
    Settle();
    Settle();
    EXPECT_TRUE(sdk().shownBanners().empty());
    EXPECT_EQ(module().bannerComp().state, AdvState::Loaded);

    // A return home with a banner that was loaded but never shown leaves it loaded and hidden.
    ads->UI_HideBanner();
    EXPECT_EQ(module().bannerComp().state, AdvState::Loaded);
    EXPECT_TRUE(sdk().shownBanners().empty());

    for (AdPosition where :
         {AdPosition::Top, AdPosition::Center, AdPosition::TopRight, AdPosition::Bottom}) {
        SCOPED_TRACE(static_cast<int>(where));
        ads->ShowBanner(where);
        auto shown = sdk().shownBanners();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].position, ads::AdPosition::Bottom);
        EXPECT_EQ(shown[0].size, (ads::AdSize{320, 50}));
        ads->UI_HideBanner();  // hides (destroys) and requests the next one
        EXPECT_TRUE(sdk().shownBanners().empty());
        Settle();
        ASSERT_TRUE(ads->IsReady(AdvType::BannerAd));
    }
}

TEST_F(Facade, ValuesOutsideTheFormatsDoNothing) {
    Start();
    const auto bad = static_cast<AdvType>(4);
    EXPECT_FALSE(ads->IsReady(bad));
    ads->LoadAdv(bad, AdPosition::Bottom);
    ads->HideAdv(bad);
    ads->ShowAdv(bad);
    EXPECT_EQ(sdk().pendingLoads(), 0u);
    EXPECT_TRUE(ads->IsReady(AdvType::Video_RewardedAd));
}

// What the player is told when a rewarded video cannot pay out; the loads and shows stay as
// they are (a fresh request after each of these).
TEST_F(Facade, EachVideoThatCannotPayOutTellsThePlayerWhy) {
    const std::string notReady = AdsManager::kTipVideoNotReady;
    const std::string notFinished = AdsManager::kTipVideoNotFinished;
    // The tips go out as text ids; the game shows them in the player's language.
    game::Strings::Table zh;
    std::string problems;
    eng::JsonReader reader("Strings/zh", "",
                           [&](const eng::JsonProblem& p) { problems += p.Line() + "\n"; });
    std::ifstream file(std::string(TUOLUO_ASSETS_DIR) + "/Strings/zh.json");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(game::Strings::Parse(text.str(), &zh, reader)) << problems;
    EXPECT_EQ(zh[notReady], "视频加载中，请稍后再试");
    EXPECT_EQ(zh[notFinished], "视频未看完，没有奖励");
    enum class Before { Nothing, LoadFails, Expire };
    struct Case {
        const char* name;
        Before before;
        std::optional<ads::ShowOutcome> show;
        std::vector<std::string> tips;
        bool broadcast;
    } cases[] = {
        {"earned", Before::Nothing, ads::ShowOutcome::Earn, {}, true},
        {"not loaded yet", Before::LoadFails, std::nullopt, {notReady}, false},
        {"expired", Before::Expire, std::nullopt, {notReady}, false},
        {"show failed", Before::Nothing, ads::ShowOutcome::FailToShow, {notReady}, false},
        {"closed early", Before::Nothing, ads::ShowOutcome::CloseEarly, {notFinished}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine(true);
        broadcasts.clear();
        if (c.before == Before::LoadFails) {
            sdk().ScriptNextLoad(true);   // banner
            sdk().ScriptNextLoad(false);  // video
        }
        Start();
        std::vector<std::string> tips;
        ads->onTip = [&](const std::string& m) { tips.push_back(m); };
        if (c.before == Before::Expire) sdk().ExpireLoadedAds();
        if (c.show) sdk().ScriptNextShow(*c.show);
        Count("ads_fuhuo_evt");
        ads->GameShowReward("ads_fuhuo_evt");
        Settle();
        Settle();
        EXPECT_EQ(tips, c.tips);
        EXPECT_EQ(broadcasts.size(), c.broadcast ? 1u : 0u);
        EXPECT_NE(module().videoComp().state, AdvState::NoLoad) << "the next video is asked for";
    }
}

// A failed load is asked for again after 2, 4, 8 … 64 seconds of game time, on the game
// thread; a success starts the waits over. Both ads the game loads by itself are covered.
TEST_F(Facade, AFailedLoadIsRetriedWithACappedDoublingWaitThatASuccessResets) {
    for (AdvType type : {AdvType::Video_RewardedAd, AdvType::BannerAd}) {
        SCOPED_TRACE(game::AdvTypeName(type));
        MakeEngine(true);
        // Start-up asks for the banner, then the video: the other format is served, this one
        // fails eight times and then is served.
        bool banner = type == AdvType::BannerAd;
        sdk().ScriptNextLoad(!banner);
        sdk().ScriptNextLoad(banner);
        for (int i = 1; i < 8; ++i) sdk().ScriptNextLoad(false);
        sdk().ScriptNextLoad(true);

        eng::Obj obj = engine->world().CreateObject("AdsManager");
        ads = obj->AddComponent<AdsManager>();
        std::vector<double> failures, successes;
        ads->LoadEvent += [&, type](AdvType t, bool ok) {
            if (t == type) (ok ? successes : failures).push_back(engine->time().time);
        };
        auto runUntilServed = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60) && successes.empty(); ++i) Settle();
        };
        runUntilServed(300);
        ASSERT_EQ(failures.size(), 8u);
        ASSERT_EQ(successes.size(), 1u);
        const double waits[] = {2, 4, 8, 16, 32, 64, 64};
        for (size_t k = 1; k < failures.size(); ++k)
            EXPECT_NEAR(failures[k] - failures[k - 1], waits[k - 1], 0.1) << k;
        EXPECT_NEAR(successes[0] - failures.back(), 64, 0.1);

        // Shown and then replaced, the next request fails once: the wait is 2 s again.
        sdk().ScriptNextLoad(false);
        sdk().ScriptNextLoad(true);
        if (banner) {
            ads->ShowBanner(AdPosition::Top);
            ads->UI_HideBanner();  // the return home: hide (destroy) and request again
        } else {
            ads->GameShowReward("ads_fuhuo_evt");  // earned, then the next one is requested
        }
        failures.clear();
        successes.clear();
        runUntilServed(10);
        ASSERT_EQ(failures.size(), 1u);
        ASSERT_EQ(successes.size(), 1u);
        EXPECT_NEAR(successes[0] - failures[0], 2, 0.1);
    }
}

}  // namespace
