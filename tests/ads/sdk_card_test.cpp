// The SDK's own behaviour that the game leans on: the windowed test-ad card (countdown, close,
// the pointer taken, drawn last) and the settings file.
#include <string>
#include <vector>

#include "ads_test_env.h"
#include "adsdk/rewarded_ad.h"
#include "adsdk/sim/overlay.h"

namespace {

// Plays a windowed test ad from load to close and checks what the game gets from it, then checks
// how the settings text is read. The card test goes through load, show, a number of frames, a
// scripted tap on the cross and a wait for the SDK threads, and compares the callbacks that came
// in with the expected list. The settings test needs no engine, as it only parses strings.
class Card : public adstest::AdsTest {};

TEST_F(Card, ClosingEarnsTheRewardOnlyAfterTheCountdown) {
    struct Case {
        const char* name;
        // At 1/60 second a frame, 10 frames are about 0.17 s, short of the one-second countdown,
        // and 70 are about 1.17 s, past it.
        int framesBeforeClose;
        std::vector<std::string> want;
    };
    // One second of countdown is 60 frames.
    const Case cases[] = {
        {"closed early", 10, {"closed"}},
        {"closed after the countdown", 70, {"reward", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A windowed engine is needed for the card. It also replaces the last case's engine,
        // together with hooks that refer to that case's locals, before another frame can run.
        MakeEngine(false);
        ads::NetworkSettings s = sdk().settings();
        s.countdownSeconds = 1;
        sdk().SetSettings(s);

        std::shared_ptr<ads::RewardedAd> ad;
        ads::RewardedAd::Load(
            sdk(), "ca-app-pub-3940256099942544/5224354917", ads::AdRequest(),
            [&](std::shared_ptr<ads::RewardedAd> a, const ads::LoadAdError*) { ad = a; });
        Frames(1);
        ASSERT_TRUE(ad && ad->CanShowAd());

        std::vector<std::string> got;  // written on SDK threads, read after they are joined
        ad->OnAdFullScreenContentClosed() += [&] { got.push_back("closed"); };
        ad->Show([&](const ads::Reward&) { got.push_back("reward"); });
        // A loaded ad is good for one show: it stops being showable as soon as Show is called.
        EXPECT_FALSE(ad->CanShowAd());
        bool gameSawPointer = false;
        // The flag only ever goes from false to true, so one leaked press in any frame, the tap on
        // the cross included, fails the test.
        engine->AddUpdateHook(0, [&] { gameSawPointer |= engine->input().GetPointerDown(); });
        eng::DrawList2D underneath;
        // Gives the game's own draw list some content, so that there is something beneath the card
        // to compare the order with.
        underneath.vertices.resize(3);
        engine->AddHook(eng::HookPhase::Draw2D, [&] { engine->overlays().push_back(&underneath); });

        Frames(c.framesBeforeClose);
        ASSERT_TRUE(sdk().fullScreenShowing());
        ASSERT_EQ(engine->overlays().size(), 2u);
        EXPECT_EQ(engine->overlays().front(), &underneath);  // the card is drawn last

        // The layout counts y from the top and the pointer from the bottom, so the centre's y is
        // taken from 1920: a cross centred at 100 is pressed at 1820.
        auto layout = ads::sim::LayoutCard({1080, 1920, {}});
        eng::Vec2 cross{(layout.cross.x0 + layout.cross.x1) / 2,
                        1920 - (layout.cross.y0 + layout.cross.y1) / 2};
        uint64_t f = engine->time().frameCount;
        // Press and release get consecutive frame numbers, so the two frames below play the whole
        // tap.
        engine->script().Press(f, cross);
        engine->script().Release(f + 1, cross);
        Frames(2);
        sdk().WaitForSdkThreads();
        EXPECT_FALSE(sdk().fullScreenShowing());
        EXPECT_FALSE(gameSawPointer);
        EXPECT_EQ(got, c.want);
    }
}

TEST(NetworkSettings, ReadsKnownFieldsAndReportsBadOnes) {
    struct Case {
        const char* json;
        double fill, latency;
        ads::ShowOutcome outcome;
        std::vector<std::string> named;  // what each problem line names, in order
    };
    // In the case with two bad fields the problems come in key order, not text order:
    // load_latency_seconds is written first but headless_outcome is named first. An unknown key is
    // reported as well, and fill_rate next to it keeps its 0.5.
    const Case cases[] = {
        {"{}", 1.0, 1.0, ads::ShowOutcome::Earn, {}},
        {R"({"fill_rate":0.25,"load_latency_seconds":0,"headless_outcome":"close_early"})",
         0.25,
         0,
         ads::ShowOutcome::CloseEarly,
         {}},
        {R"({"headless_outcome":"fail_to_show"})", 1.0, 1.0, ads::ShowOutcome::FailToShow, {}},
        {R"({"fill_rate":1.5})", 1.0, 1.0, ads::ShowOutcome::Earn, {"fill_rate"}},
        {R"({"headless_outcome":"win"})", 1.0, 1.0, ads::ShowOutcome::Earn, {"headless_outcome"}},
        {"[1,", 1.0, 1.0, ads::ShowOutcome::Earn, {"not a JSON object"}},
        // One bad field costs only itself: the valid ones around it are kept.
        {R"({"fill_rate":"all","load_latency_seconds":2.5,"headless_outcome":"close_early"})",
         1.0,
         2.5,
         ads::ShowOutcome::CloseEarly,
         {"fill_rate"}},
        {R"({"fill_rate":0.5,"load_latency_seconds":-1,"headless_outcome":7})",
         0.5,
         1.0,
         ads::ShowOutcome::Earn,
         {"headless_outcome", "load_latency_seconds"}},
        {R"({"fill_rate":0.5,"fil_rate":0.1})", 0.5, 1.0, ads::ShowOutcome::Earn, {"fil_rate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        ads::NetworkSettings s = ads::NetworkSettings::FromJson(c.json, &problems);
        EXPECT_DOUBLE_EQ(s.fillRate, c.fill);
        EXPECT_DOUBLE_EQ(s.loadLatency, c.latency);
        EXPECT_EQ(s.headlessOutcome, c.outcome);
        // Stops the case on a different count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(problems.size(), c.named.size()) << ::testing::PrintToString(problems);
        for (size_t n = 0; n < problems.size(); ++n)
            EXPECT_NE(problems[n].find(c.named[n]), std::string::npos) << problems[n];
    }
}

}  // namespace
