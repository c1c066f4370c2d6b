// Suspend and resume: an app out of sight keeps no game time running and no sound playing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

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
