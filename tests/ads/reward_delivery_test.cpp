// The earned reward reaches the game on the game thread, from the executor's next update,
// with the component already back at NoLoad.
#include <memory>
#include <thread>

#include "ads_test_env.h"
#include "game/ads/admob_banner_ad_comp.h"
#include "game/ads/admob_interstitial_ad_comp.h"
#include "game/ads/admob_interstitial_rewarded_ad_comp.h"
#include "game/ads/admob_module.h"
#include "game/ads/admob_video_rewarded_ad_comp.h"

namespace {

using game::AdvState;
using game::AdvType;

// Checks when, on which thread and whether the game hears about ad results. The tests build an
// AdmobModule on the fixture's SDK and keep two steps apart: WaitForSdkThreads lets the SDK's
// callbacks run on their own threads, and a frame then runs the executor that passes the results
// on. Between the two steps results are pending and the game has heard nothing, which is also the
// moment at which one test destroys the module.
class RewardDelivery : public adstest::AdsTest {};

TEST_F(RewardDelivery, RewardIsRaisedFromTheNextExecutorUpdateWithStateAlreadyNoLoad) {
    game::AdmobModule module(sdk(), {}, game::AdUnitIds().ToMap());
    bool inFrame = false;
    int raised = 0;
    std::thread::id raisedOn;
    // Starts at a value the test does not expect, so a reward event that never comes cannot pass
    // the state check below.
    AdvState stateAtRaise = AdvState::Playing;
    bool raisedInFrame = false;
    module.SetRewardEvent([&](AdvType type, bool ok) {
        ++raised;
        raisedOn = std::this_thread::get_id();
        stateAtRaise = module.videoComp().state;
        raisedInFrame = inFrame && type == AdvType::Video_RewardedAd && ok;
    });
    module.videoComp().Request();
    Settle();
    ASSERT_TRUE(module.videoComp().IsReady());

    sdk().ScriptNextShow(ads::ShowOutcome::Earn);
    module.videoComp().Show();
    sdk().WaitForSdkThreads();  // the SDK's reward callback has run on its own thread
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(module.videoComp().state, AdvState::Playing);
    // The reward, then the close that follows it (no close-early notice: the show has ended).
    EXPECT_EQ(sdk().executor().pendingCount(), 2u);
    // Set only after the show has ended on the SDK's side, yet before the frame that handles the
    // close, so a close-early notice would still be counted.
    int closedEarly = 0;
    module.SetClosedEvent([&](AdvType) { ++closedEarly; });

    inFrame = true;
    Frames(1);
    inFrame = false;
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(raisedInFrame);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_EQ(stateAtRaise, AdvState::NoLoad);
    EXPECT_EQ(closedEarly, 0);
}

TEST_F(RewardDelivery, ResultsThatArriveAfterTheModuleIsGoneAreDropped) {
    int raised = 0;
    auto module = std::make_unique<game::AdmobModule>(sdk(), game::AdvInitializationEvent(),
                                                      game::AdUnitIds().ToMap());
    module->SetRewardEvent([&](AdvType, bool) { ++raised; });
    module->SetLoadEvent([&](AdvType, bool) { ++raised; });
    module->videoComp().Request();
    module->rewardedInterstitialComp().Request();
    Settle();
    // Settling raised the load events of the two requests, and they share this counter. It
    // restarts here so that only events after the module's end can show up.
    raised = 0;
    // Scripted outcomes are used up in order: the video show earns, the rewarded interstitial show
    // fails.
    sdk().ScriptNextShow(ads::ShowOutcome::Earn);
    sdk().ScriptNextShow(ads::ShowOutcome::FailToShow);
    module->videoComp().Show();
    module->rewardedInterstitialComp().Show();
    module->bannerComp().Request(game::AdPosition::Bottom);
    module->interstitialComp().Request();
    sdk().WaitForSdkThreads();
    ASSERT_GT(sdk().executor().pendingCount(), 0u);
    // The banner and interstitial requests are still loading, so the module goes away with both
    // executor actions and loads outstanding.
    ASSERT_EQ(sdk().pendingLoads(), 2u);

    module.reset();
    // With zero latency the loads end on the first frame. The second leaves room for anything they
    // hand to the executor.
    Frames(2);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(sdk().executor().pendingCount(), 0u);
}

TEST_F(RewardDelivery, StartUpReportCarriesTheModuleAndSuccessOnTheGameThread) {
    int reports = 0;
    game::IAdv* reported = nullptr;
    std::thread::id on;
    game::AdvInitializationEvent init = [&](game::IAdv& adv, bool ok, const std::string& message) {
        ++reports;
        // Stays null unless the report is a success with exactly this text, so the one pointer
        // check below covers the flag, the message and the module.
        reported = ok && message == "Initialization Succ!" ? &adv : nullptr;
        on = std::this_thread::get_id();
    };
    game::AdmobModule module(sdk(), init, game::AdUnitIds().ToMap());
    EXPECT_EQ(reports, 0);  // never inside the constructor
    EXPECT_FALSE(module.Video_RewardedAd_IsReady());
    Settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, &module);
    EXPECT_EQ(on, std::this_thread::get_id());
    EXPECT_EQ(module.Weights(), game::AdvvWeights::Low);
}

}  // namespace
