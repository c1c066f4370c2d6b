// Suspend and resume: an app out of sight keeps no game time running and no sound playing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween.h"

namespace {

class Counter : public eng::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Lifecycle, SuspendStopsGameTimeAndSoundUntilResume) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    auto& audio = dynamic_cast<eng::NullAudioDevice&>(engine.audio().device());
    engine.script().At(3, {eng::InputEventType::Suspend, 0, 0, {}});
    engine.script().At(
        4, {eng::InputEventType::Suspend, 0, 0, {}});  // a second reason: still one suspend
    engine.script().At(10, {eng::InputEventType::Resume, 0, 0, {}});
    engine.script().Press(6, {5, 5});  // a touch while away does not reach the game

    double timeAtSuspend = 0;
    for (int f = 0; f < 20; ++f) {
        engine.Frame(1.0f / 60.0f);
        if (f == 2) timeAtSuspend = engine.time().time;
        if (f >= 3 && f <= 9) {
            EXPECT_TRUE(engine.suspended()) << "frame " << f;
            EXPECT_TRUE(audio.suspended()) << "frame " << f;
        }
        if (f >= 3 && f <= 10) {  // the resume frame itself only reads input
            EXPECT_DOUBLE_EQ(engine.time().time, timeAtSuspend) << "frame " << f;
            EXPECT_FALSE(engine.input().GetPointerDown()) << "frame " << f;
        }
    }
    EXPECT_FALSE(engine.suspended());
    EXPECT_FALSE(audio.suspended());
    // Frames 0-2 and 11-19 ran: 12 frames of game time.
    EXPECT_NEAR(engine.time().time, 12.0f / 60.0f, 1e-5);
}

TEST(Lifecycle, QuitWhileSuspendedStillQuits) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    engine.script().At(1, {eng::InputEventType::Suspend, 0, 0, {}});
    engine.script().At(2, {eng::InputEventType::Quit, 0, 0, {}});
    engine.Run(10);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.time().frameCount, 3u);
}

// The game's pause: a tap in an input hook pauses at once and a second one resumes from the
// next frame; meanwhile no game time passes and nothing of the game runs, but the UI's hooks do.
TEST(Lifecycle, PauseStopsGameTimeButKeepsTheHooks) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    auto* counter = engine.world().CreateObject("c")->AddComponent<Counter>();
    int updateHooks = 0, lateHooks = 0, timers = 0;
    bool stepAfterResume = false;
    engine.AddHook(eng::HookPhase::Input, [&] {
        if (engine.input().GetPointerDown()) engine.SetPaused(!engine.paused());
    });
    engine.AddUpdateHook(0, [&] { ++updateHooks; });
    engine.AddHook(eng::HookPhase::Late, [&] { ++lateHooks; });
    engine.tweens().DelayedCall(0.1f, [&] { ++timers; });  // 6 frames of game time
    engine.script().Press(2, {5, 5});
    engine.script().Release(3, {5, 5});
    engine.script().Press(20, {5, 5});  // resumes
    engine.script().Release(21, {5, 5});

    engine.Frame(1.0f / 60.0f);  // starts the component
    engine.Frame(1.0f / 60.0f);
    int updatesBefore = counter->updates;
    double timeBefore = engine.time().time;
    for (int f = 2; f <= 20; ++f) {
        engine.Frame(1.0f / 60.0f);
        if (f == 20) stepAfterResume = !engine.paused();
    }
    EXPECT_TRUE(stepAfterResume);
    EXPECT_EQ(counter->updates, updatesBefore) << "no component ran while paused";
    EXPECT_EQ(timers, 0) << "timers wait for game time";
    // The pausing frame had its game time already; the resuming one had none.
    EXPECT_NEAR(engine.time().time, timeBefore + 1.0 / 60.0, 1e-6);
    EXPECT_EQ(updateHooks, 21);
    EXPECT_EQ(lateHooks, 21);
    for (int f = 21; f < 30; ++f) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(counter->updates, updatesBefore + 9);
    EXPECT_EQ(timers, 1);
}

TEST(Lifecycle, SuspendCountCountsEachTimeAway) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    engine.script().At(1, {eng::InputEventType::Suspend, 0, 0, {}});
    engine.script().At(2, {eng::InputEventType::Suspend, 0, 0, {}});  // a second reason
    engine.script().At(3, {eng::InputEventType::Resume, 0, 0, {}});
    engine.script().At(5, {eng::InputEventType::Suspend, 0, 0, {}});
    engine.script().At(6, {eng::InputEventType::Resume, 0, 0, {}});
    engine.Run(8);
    EXPECT_EQ(engine.suspendCount(), 2u);
}

}  // namespace

// A frame time that is not a number (a damaged replay, a broken clock) would pass the clamp
// untouched and leave game time NaN, with every timer due forever.
TEST(Lifecycle, AFrameTimeThatIsNotFiniteNeverReachesGameTime) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), -1.0f};
    for (float dt : cases) {
        double before = engine.time().time;
        engine.Frame(dt);
        EXPECT_TRUE(std::isfinite(engine.time().time)) << dt;
        EXPECT_TRUE(std::isfinite(engine.time().deltaTime)) << dt;
        EXPECT_GE(engine.time().time, before) << dt;
        EXPECT_LE(engine.time().deltaTime, engine.config().maxFrameTime) << dt;
    }
    engine.Frame(0.5f);
    EXPECT_GT(engine.time().deltaTime, 0.0f) << "time goes on after them";
}
