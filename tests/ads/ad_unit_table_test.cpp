// The state machine of each ad unit component, as one table per component: every row starts
// a fresh module in a given state, applies one event, and checks the state right after the
// call, the state once the SDK threads and one frame have run, and every output.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads_test_env.h"
#include "adsdk/banner_view.h"
#include "adsdk/full_screen_ad.h"
#include "game/ads/admob_banner_ad_comp.h"
#include "game/ads/admob_interstitial_ad_comp.h"
#include "game/ads/admob_interstitial_rewarded_ad_comp.h"
#include "game/ads/admob_module.h"
#include "game/ads/admob_video_rewarded_ad_comp.h"

namespace {

using game::AdmobModule;
using game::AdPosition;
using game::AdvState;
using game::AdvType;
using Outcomes = std::vector<std::pair<AdvType, bool>>;
using Texts = std::vector<std::string>;

// These texts are joined straight onto each component's own message and compared whole, so a
// changed separator fails a row: the video component writes "Request Failed" directly before
// "Code: 3", while the interstitial puts a colon between them.
const std::string kNoFill = "Code: 3, Message: No fill., Response: none";
const std::string kShowFailed = "Code: 8, Message: The ad failed to show.";
const std::string kExpired = "Code: 5, Message: The ad has expired.";

// LoadingFills and LoadingFails leave a load pending whose result is already scripted, while
// Loading leaves one that stays pending for the whole row. Expired is a component that reached
// Loaded before the SDK expired its ad.
enum class From { NoId, NoLoad, Loading, LoadingFills, LoadingFails, Loaded, Expired, Playing };
// Settle makes no call on the component, so the row's first state is then the one its starting
// point left.
enum class Event { Request, Settle, Show, ShowEarn, ShowCloseEarly, ShowFail, Hide };

// The two states differ where the SDK answers later: a request from NoLoad reads Loading in now
// and Loaded in settled. loadsStarted is taken at the same moment as now, before an answer can
// arrive.
struct Row {
    const char* name;
    From from;
    Event event;
    AdvState now;      // right after the call
    AdvState settled;  // after the SDK threads and one frame
    int loadsStarted;
    Outcomes loadEvents;
    Outcomes rewardEvents;
    bool holdsAd;              // the component still holds its SDK object at the end
    Texts sink;                // exactly these, in order
    Texts errors;              // exactly these, in order
    Texts infoPrefixes = {};   // each begins some info line
    int bannersOnScreen = -1;  // -1: not checked
};

// Wraps one component behind plain functions, so RunRow needs to know neither its class nor the
// field that holds its SDK object. Another ad format needs a Unit and its rows, not a new runner.
struct Unit {
    AdvType type;
    std::function<void(AdmobModule&)> request, show, hide;
    std::function<AdvState(AdmobModule&)> state;
    std::function<bool(AdmobModule&)> holdsAd;
};

class AdUnitTable : public adstest::AdsTest {
protected:
    // The module works on the SDK that the base fixture supplies, so it is destroyed before the
    // base class tears down.
    void TearDown() override {
        module.reset();
        AdsTest::TearDown();
    }

    // The trace puts the row's name on each failure inside RunRow. A failed ASSERT there returns
    // from RunRow alone, so the remaining rows still run.
    void Run(const Unit& unit, const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            RunRow(unit, row);
        }
    }

    // Brings the component to row.from, forgets what that produced, applies row.event and then
    // checks in two stages: the state and the started loads before Settle, the final state and the
    // outputs after it.
    void RunRow(const Unit& unit, const Row& row) {
        module.reset();
        // A full-screen ad stays "playing" only while its card is up, so that row is windowed.
        MakeEngine(row.from != From::Playing || unit.type == AdvType::BannerAd);
        game::AdvUnitMap units = game::AdUnitIds().ToMap();
        // Only the tested format loses its id; the module still starts with the others, and it is
        // the request that has to report the missing one.
        if (row.from == From::NoId) units.erase(unit.type);
        module = std::make_unique<AdmobModule>(sdk(), game::AdvInitializationEvent(), units);
        Outcomes loads, rewards;
        Texts sink;
        // The callbacks hold this function's locals by reference, while module is a member that
        // outlives the call. It must therefore be reset before anything can make it report again,
        // which is the first step of the next row and of TearDown.
        module->SetLoadEvent([&](AdvType t, bool ok) { loads.emplace_back(t, ok); });
        module->SetRewardEvent([&](AdvType t, bool ok) { rewards.emplace_back(t, ok); });
        module->logEvent = [&](const std::string& line) { sink.push_back(line); };
        Settle();  // start-up report

        AdmobModule& m = *module;
        switch (row.from) {
            case From::NoId:
            case From::NoLoad:
                break;
            case From::Loading: {
                ads::NetworkSettings slow = sdk().settings();
                // Raised before the request, so that the Settle further down does not finish this
                // load and the row can find Loading in both checks.
                slow.loadLatency = 1e6;
                sdk().SetSettings(slow);
                unit.request(m);
                break;
            }
            case From::LoadingFills:
            case From::LoadingFails:
                // The result is scripted before the request and not settled here, so the load
                // event comes after the clearing below and still counts for the row.
                sdk().ScriptNextLoad(row.from == From::LoadingFills);
                unit.request(m);
                break;
            case From::Loaded:
            case From::Expired:
            case From::Playing:
                unit.request(m);
                Settle();
                ASSERT_EQ(unit.state(m), AdvState::Loaded);
                // Expires the ads already loaded, so it has to come after the Settle that loaded
                // this one.
                if (row.from == From::Expired) sdk().ExpireLoadedAds();
                if (row.from == From::Playing) {
                    unit.show(m);
                    // Settling before the assert shows that Playing lasts, not just that the call
                    // set it.
                    Settle();
                    ASSERT_EQ(unit.state(m), AdvState::Playing);
                }
                break;
        }
        // Drops the events and log lines of the start-up and the setup, so the exact comparisons
        // below see only what came after them.
        loads.clear();
        rewards.clear();
        sink.clear();
        log.clear();

        // The loads are compared as a difference because a Loading row already has one pending: 1
        // before and 1 after means 0 started, while a request from NoLoad goes from 0 to 1.
        size_t pendingBefore = sdk().pendingLoads();
        switch (row.event) {
            case Event::Request:
                unit.request(m);
                break;
            case Event::Settle:
                break;
            case Event::Show:
                unit.show(m);
                break;
            case Event::ShowEarn:
                // The outcome has to be scripted before the show it applies to. Plain Show scripts
                // none; the rows use it for banners and where there is no ad or an expired one.
                sdk().ScriptNextShow(ads::ShowOutcome::Earn);
                unit.show(m);
                break;
            case Event::ShowCloseEarly:
                sdk().ScriptNextShow(ads::ShowOutcome::CloseEarly);
                unit.show(m);
                break;
            case Event::ShowFail:
                sdk().ScriptNextShow(ads::ShowOutcome::FailToShow);
                unit.show(m);
                break;
            case Event::Hide:
                unit.hide(m);
                break;
        }
        EXPECT_EQ(unit.state(m), row.now);
        // Has to be read before Settle, which lets a new load finish and so leave the pending
        // count.
        EXPECT_EQ(static_cast<int>(sdk().pendingLoads() - pendingBefore), row.loadsStarted);
        Settle();
        EXPECT_EQ(unit.state(m), row.settled);
        EXPECT_EQ(loads, row.loadEvents);
        EXPECT_EQ(rewards, row.rewardEvents);
        EXPECT_EQ(unit.holdsAd(m), row.holdsAd);
        EXPECT_EQ(sink, row.sink);
        EXPECT_EQ(Lines(eng::LogLevel::Error), row.errors);
        // Info lines are matched by their beginning and not as an exact list, since the rest of a
        // response id is not fixed here and further lines may be logged. rfind with position 0 can
        // match only at the start of a line.
        for (const std::string& prefix : row.infoPrefixes) {
            bool found = false;
            for (const std::string& line : Lines(eng::LogLevel::Info))
                found = found || line.rfind(prefix, 0) == 0;
            EXPECT_TRUE(found) << "no info line beginning \"" << prefix << "\"";
        }
        if (row.bannersOnScreen >= 0) {
            EXPECT_EQ(static_cast<int>(sdk().shownBanners().size()), row.bannersOnScreen);
        }
        // Applies to hiding in Playing and in NoLoad: once the component reads NoLoad, no
        // full-screen ad may be left on the screen.
        if (row.event == Event::Hide && row.settled == AdvState::NoLoad) {
            EXPECT_FALSE(sdk().fullScreenShowing());
        }
    }

    std::unique_ptr<AdmobModule> module;
};

// Short names for the two state columns. From is a scoped enum, so its own NoLoad, Loading, Loaded
// and Playing do not clash with them.
constexpr auto NoLoad = AdvState::NoLoad;
constexpr auto Loading = AdvState::Loading;
constexpr auto Loaded = AdvState::Loaded;
constexpr auto Playing = AdvState::Playing;

// clang-format off
TEST_F(AdUnitTable, RewardedVideo) {
    const AdvType V = AdvType::Video_RewardedAd;
    const std::string n = "Admob_Video_RewardedAd_Comp";
    Unit unit{V,
              [](AdmobModule& m) { m.videoComp().Request(); },
              [](AdmobModule& m) { m.videoComp().Show(); },
              [](AdmobModule& m) { m.videoComp().Hide(); },
              [](AdmobModule& m) { return m.videoComp().state; },
              [](AdmobModule& m) { return m.videoComp().rewardedAd != nullptr; }};
    // A request is ignored in Loading and Loaded but starts a new load in Playing. That matters
    // after an early close, which reports nothing and leaves the state Playing. An expired ad is
    // refused at once: the state drops to NoLoad without passing through Playing, and false is
    // reported. The SDK object is still held after a reward or a failed show, whereas hiding in
    // Playing releases it.
    Run(unit, {
        {"request without id", From::NoId, Event::Request, NoLoad, NoLoad, 0, {}, {}, false,
         {n + " No adUnitId"}, {n + " No adUnitId"}},
        {"request from NoLoad", From::NoLoad, Event::Request, Loading, Loaded, 1, {{V, true}}, {}, true,
         {n + " Request Succ"}, {}, {"Rewarded ad loaded with response : {ResponseId: sim-"}},
        {"request while Loading", From::Loading, Event::Request, Loading, Loading, 0, {}, {}, false, {}, {}},
        {"request while Loaded", From::Loaded, Event::Request, Loaded, Loaded, 0, {}, {}, true, {}, {}},
        {"request while Playing", From::Playing, Event::Request, Loading, Loaded, 1, {{V, true}}, {}, true,
         {n + " Request Succ"}, {}},
        {"load succeeds", From::LoadingFills, Event::Settle, Loading, Loaded, 0, {{V, true}}, {}, true,
         {n + " Request Succ"}, {}},
        {"load fails", From::LoadingFails, Event::Settle, Loading, NoLoad, 0, {{V, false}}, {}, false,
         {n + " Request Failed" + kNoFill}, {"Rewarded ad failed to load an ad with error : " + kNoFill}},
        {"show without an ad", From::NoLoad, Event::Show, NoLoad, NoLoad, 0, {}, {{V, false}}, false, {}, {}},
        {"show an ad that can no longer show", From::Expired, Event::Show, NoLoad, NoLoad, 0, {}, {{V, false}},
         true, {}, {}},
        {"closed early", From::Loaded, Event::ShowCloseEarly, Playing, Playing, 0, {}, {}, true, {}, {}},
        {"reward earned", From::Loaded, Event::ShowEarn, Playing, NoLoad, 0, {}, {{V, true}}, true, {}, {},
         {n + " Give Reward Succ!"}},
        {"show failed", From::Loaded, Event::ShowFail, Playing, NoLoad, 0, {}, {{V, false}}, true,
         {n + " Show Failed" + kShowFailed}, {n + " Show Failed:" + kShowFailed}},
        {"hide in NoLoad", From::NoLoad, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
        {"hide in Loading", From::Loading, Event::Hide, Loading, Loading, 0, {}, {}, false, {}, {}},
        {"hide in Loaded", From::Loaded, Event::Hide, Loaded, Loaded, 0, {}, {}, true, {}, {}},
        {"hide in Playing", From::Playing, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
    });
}

// This format reports its loads but no outcome of a show, so rewardEvents is empty in each row. A
// show that ran to its end and one that failed both leave it Playing, and hiding is the step in
// this table that brings it back to NoLoad. An expired ad goes to NoLoad at once, also without a
// report.
TEST_F(AdUnitTable, Interstitial) {
    const AdvType I = AdvType::IntersitialAd;
    const std::string n = "Admob_InterstitialAd_Comp";
    Unit unit{I,
              [](AdmobModule& m) { m.interstitialComp().Request(); },
              [](AdmobModule& m) { m.interstitialComp().Show(); },
              [](AdmobModule& m) { m.interstitialComp().Hide(); },
              [](AdmobModule& m) { return m.interstitialComp().state; },
              [](AdmobModule& m) { return m.interstitialComp().interstitial != nullptr; }};
    Run(unit, {
        {"request without id", From::NoId, Event::Request, NoLoad, NoLoad, 0, {}, {}, false,
         {n + " No adUnitId"}, {n + " No adUnitId"}},
        {"request from NoLoad", From::NoLoad, Event::Request, Loading, Loaded, 1, {{I, true}}, {}, true,
         {n + " Request Succ"}, {}, {"Interstitial ad loaded with response : {ResponseId: sim-"}},
        {"request while Loading", From::Loading, Event::Request, Loading, Loading, 0, {}, {}, false, {}, {}},
        {"request while Loaded", From::Loaded, Event::Request, Loaded, Loaded, 0, {}, {}, true, {}, {}},
        {"load fails", From::LoadingFails, Event::Settle, Loading, NoLoad, 0, {{I, false}}, {}, false,
         {n + " Request Failed:" + kNoFill}, {"interstitial ad failed to load an ad with error : " + kNoFill}},
        {"show without an ad", From::NoLoad, Event::Show, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
        {"show an ad that can no longer show", From::Expired, Event::Show, NoLoad, NoLoad, 0, {}, {}, true, {}, {}},
        {"shown to the end: no outcome", From::Loaded, Event::ShowEarn, Playing, Playing, 0, {}, {}, true, {}, {}},
        {"show failed: no outcome", From::Loaded, Event::ShowFail, Playing, Playing, 0, {}, {}, true, {}, {}},
        {"hide in NoLoad", From::NoLoad, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
        {"hide in Loading", From::Loading, Event::Hide, Loading, Loading, 0, {}, {}, false, {}, {}},
        {"hide in Loaded", From::Loaded, Event::Hide, Loaded, Loaded, 0, {}, {}, true, {}, {}},
        {"hide in Playing", From::Playing, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
    });
}

// The banner view exists from the request on, not from a successful load, so holdsAd is true while
// Loading and even after a failed load. Show sets Playing with or without a view: from NoLoad the
// state is Playing with 0 banners on screen, from Loaded it is Playing with 1. That is why these
// rows count banners as well as checking the state.
TEST_F(AdUnitTable, Banner) {
    const AdvType B = AdvType::BannerAd;
    const std::string n = "Admob_BannerAd_Comp";
    // Request and Show pass different positions, but the rows only count the banners on screen and
    // do not check where they stand.
    Unit unit{B,
              [](AdmobModule& m) { m.bannerComp().Request(AdPosition::Bottom); },
              [](AdmobModule& m) { m.bannerComp().Show(AdPosition::Top); },
              [](AdmobModule& m) { m.bannerComp().Hide(); },
              [](AdmobModule& m) { return m.bannerComp().state; },
              [](AdmobModule& m) { return m.bannerComp().bannerView != nullptr; }};
    Run(unit, {
        {"request without id", From::NoId, Event::Request, NoLoad, NoLoad, 0, {}, {}, false,
         {n + " No adUnitId"}, {n + " No adUnitId"}},
        // Loaded, but hidden until shown.
        {"request from NoLoad", From::NoLoad, Event::Request, Loading, Loaded, 1, {{B, true}}, {}, true,
         {n + " Request Succ!"}, {}, {n + " Request Succ!"}, 0},
        {"request while Loading", From::Loading, Event::Request, Loading, Loading, 0, {}, {}, true, {}, {}},
        {"request while Loaded", From::Loaded, Event::Request, Loaded, Loaded, 0, {}, {}, true, {}, {}, {}, 0},
        {"load fails", From::LoadingFails, Event::Settle, Loading, NoLoad, 0, {{B, false}}, {}, true,
         {n + " Request Failer:" + kNoFill}, {n + " Request Failer:" + kNoFill}, {}, 0},
        {"show a loaded banner", From::Loaded, Event::Show, Playing, Playing, 0, {}, {}, true, {}, {}, {}, 1},
        {"show without a banner", From::NoLoad, Event::Show, Playing, Playing, 0, {}, {}, false, {}, {}, {}, 0},
        {"hide in NoLoad", From::NoLoad, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
        {"hide in Loading", From::Loading, Event::Hide, Loading, Loading, 0, {}, {}, true, {}, {}},
        {"hide in Loaded", From::Loaded, Event::Hide, Loaded, Loaded, 0, {}, {}, true, {}, {}, {}, 0},
        {"hide in Playing", From::Playing, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}, {}, 0},
    });
}

// Unlike the rewarded video, this component also reports the close of a viewing: an earned reward
// gives true and then false, an early close a single false. A caller that wants one result has to
// take the first. An expired ad gets as far as Playing here and ends in NoLoad through the SDK's
// show error, where the video component refuses it before the show.
TEST_F(AdUnitTable, RewardedInterstitial) {
    const AdvType R = AdvType::IntersitialAd_RewardedAd;
    const std::string n = "Admob_Interstitial_RewardedAd_Comp";
    Unit unit{R,
              [](AdmobModule& m) { m.rewardedInterstitialComp().Request(); },
              [](AdmobModule& m) { m.rewardedInterstitialComp().Show(); },
              [](AdmobModule& m) { m.rewardedInterstitialComp().Hide(); },
              [](AdmobModule& m) { return m.rewardedInterstitialComp().state; },
              [](AdmobModule& m) { return m.rewardedInterstitialComp().rewardedInterstitialAd != nullptr; }};
    // Event lists are compared as ordered vectors, so the earned row also fails if the close is
    // reported before the reward.
    Run(unit, {
        {"request without id", From::NoId, Event::Request, NoLoad, NoLoad, 0, {}, {}, false,
         {n + " No adUnitId"}, {n + " No adUnitId"}},
        {"request from NoLoad", From::NoLoad, Event::Request, Loading, Loaded, 1, {{R, true}}, {}, true,
         {n + " Request Succ!"}, {}, {"Interstitial ad loaded with response : {ResponseId: sim-", n + " Request Succ!"}},
        {"request while Loading", From::Loading, Event::Request, Loading, Loading, 0, {}, {}, false, {}, {}},
        {"request while Loaded", From::Loaded, Event::Request, Loaded, Loaded, 0, {}, {}, true, {}, {}},
        {"request while Playing", From::Playing, Event::Request, Loading, Loaded, 1, {{R, true}}, {}, true,
         {n + " Request Succ!"}, {}},
        {"load fails", From::LoadingFails, Event::Settle, Loading, NoLoad, 0, {{R, false}}, {}, false,
         {n + " Request Failer:" + kNoFill}, {"interstitial ad failed to load an ad with error : " + kNoFill}},
        {"show without an ad", From::NoLoad, Event::Show, NoLoad, NoLoad, 0, {}, {{R, false}}, false, {}, {}},
        // The reward, then the close of the same viewing.
        {"reward earned", From::Loaded, Event::ShowEarn, Playing, NoLoad, 0, {}, {{R, true}, {R, false}}, true,
         {n + " Show Succ!"}, {}, {n + " Give Reward Succ!"}},
        {"closed early", From::Loaded, Event::ShowCloseEarly, Playing, NoLoad, 0, {}, {{R, false}}, true, {}, {}},
        {"show failed", From::Loaded, Event::ShowFail, Playing, NoLoad, 0, {}, {{R, false}}, true,
         {n + " Show Failed:" + kShowFailed}, {n + " Show Failed:" + kShowFailed}},
        // Still Loaded, so the show starts and the SDK says why it cannot.
        {"show an ad that can no longer show", From::Expired, Event::Show, Playing, NoLoad, 0, {}, {{R, false}},
         true, {n + " Show Failed:" + kExpired}, {n + " Show Failed:" + kExpired}},
        {"hide in NoLoad", From::NoLoad, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
        {"hide in Loading", From::Loading, Event::Hide, Loading, Loading, 0, {}, {}, false, {}, {}},
        {"hide in Loaded", From::Loaded, Event::Hide, Loaded, Loaded, 0, {}, {}, true, {}, {}},
        {"hide in Playing", From::Playing, Event::Hide, NoLoad, NoLoad, 0, {}, {}, false, {}, {}},
    });
}
// clang-format on

}  // namespace
