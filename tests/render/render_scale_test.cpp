// The 3D view's resolution follows the frame time: down when frames are late, up again when
// there is room, settling rather than swinging on a device that sits between two steps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/render_scale.h"

namespace {

constexpr double k60Hz = 1.0 / 60;

// Runs `seconds` of frames whose length depends on the scale they are drawn at.
int Play(eng::RenderScale& s, double seconds, const std::function<double(float)>& frameTime,
         double* lateSeconds = nullptr) {
    int changes = 0;
    for (double t = 0; t < seconds;) {
        float before = s.scale();
        double f = frameTime(before);
        s.Update(f);
        t += f;
        if (lateSeconds && f > 1.0 / 50) *lateSeconds += f;
        if (s.scale() != before) ++changes;
    }
    return changes;
}

// A renderer limited by its pixels: `full` seconds at scale 1, a vsync floor below that.
std::function<double(float)> FillBound(double full) {
    return [full](float scale) { return std::max(k60Hz, full * scale * scale); };
}

// Shorter at a lower scale, yet late even at the smallest.
double LateAtAnyScale(float scale) {
    return 0.05 + 0.2 * scale * scale;
}

// Frames presented on a clock of `hz`: a frame's work is shown at the next tick.
std::function<double(float)> OnClock(double hz, double full) {
    return [hz, full](float scale) {
        double work = full * scale * scale;
        return std::max(1.0, std::ceil(work * hz - 1e-9)) / hz;
    };
}

TEST(RenderScaleTest, StaysFullWhileFramesAreOnTime) {
    eng::RenderScale s;
    EXPECT_EQ(Play(s, 30, FillBound(0.010)), 0);
    EXPECT_EQ(s.scale(), 1.0f);
}

TEST(RenderScaleTest, LateFramesLowerTheScaleDownToTheFloorAndNoFurther) {
    eng::RenderScaleConfig config;
    config.floor = 0.4f;
    eng::RenderScale s(config);
    Play(s, 3, FillBound(0.040));
    EXPECT_LT(s.scale(), 0.9f);
    EXPECT_GE(s.scale(), 0.4f);
    Play(s, 60, LateAtAnyScale);
    EXPECT_FLOAT_EQ(s.scale(), 0.4f);
}

TEST(RenderScaleTest, ComesBackToFullWhenTheLoadGoes) {
    eng::RenderScale s;
    Play(s, 5, FillBound(0.050));
    ASSERT_LT(s.scale(), 1.0f);
    Play(s, 30, FillBound(0.008));
    EXPECT_EQ(s.scale(), 1.0f);
}

TEST(RenderScaleTest, SettlesOnADeviceBetweenTwoSteps) {
    // On time below a scale of about 0.7, late above: every raise is a probe that fails.
    eng::RenderScale s;
    double late = 0;
    int changes = Play(s, 120, FillBound(k60Hz / (0.7 * 0.7)), &late);
    EXPECT_LE(s.scale(), 0.75f);
    EXPECT_GE(s.scale(), 0.45f);
    // Probes grow rarer: a handful of changes in two minutes, and little time spent late.
    EXPECT_LE(changes, 16);
    EXPECT_LT(late, 12.0);
}

TEST(RenderScaleTest, ADropThatDoesNotShortenFramesIsTakenBack) {
    struct Case {
        const char* what;
        std::function<double(float)> frameTime;
        float low, high;  // where the scale ends
        int maxChanges;
    };
    const Case cases[] = {
        // A browser holding its frames at 30 Hz: every frame is late by the 60 Hz budget, and
        // no scale makes it sooner.
        {"light work on a 30 Hz clock", OnClock(30, 0.010), 1.0f, 1.0f, 2},
        {"work that fills a 30 Hz tick", OnClock(30, 0.030), 1.0f, 1.0f, 2},
        // Two ticks at full size, one below: the drop that reaches one tick stays, the next
        // one buys nothing.
        {"work over a 30 Hz tick", OnClock(30, 0.050), 0.5f, 0.82f, 20},
        // Bound by something other than the pixels.
        {"a slow device at any scale", [](float) { return 0.25; }, 1.0f, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RenderScale s;
        int changes = Play(s, 120, c.frameTime);
        EXPECT_GE(s.scale(), c.low);
        EXPECT_LE(s.scale(), c.high);
        EXPECT_LE(changes, c.maxChanges);
    }
}

TEST(RenderScaleTest, HeldFramesThatGrowAreLateAgain) {
    // Held at 30 Hz, then the work doubles: the scale must come down to bring back the tick.
    eng::RenderScale s;
    Play(s, 10, OnClock(30, 0.010));
    ASSERT_EQ(s.scale(), 1.0f);
    Play(s, 10, OnClock(30, 0.050));
    EXPECT_LT(s.scale(), 0.82f);
    EXPECT_DOUBLE_EQ(OnClock(30, 0.050)(s.scale()), 1.0 / 30);
}

TEST(RenderScaleTest, PausesAndFixedScalesIgnoreFrameTimes) {
    eng::RenderScale s;
    for (int i = 0; i < 20; ++i) s.Update(5.0);  // a hidden page, a long load
    EXPECT_EQ(s.scale(), 1.0f);

    s.Fix(0.5f);
    Play(s, 10, FillBound(0.005));
    EXPECT_EQ(s.scale(), 0.5f);
    s.Fix(1.0f);
    Play(s, 10, FillBound(0.100));
    EXPECT_EQ(s.scale(), 1.0f);
    s.Fix(0);
    Play(s, 3, FillBound(0.100));
    EXPECT_LT(s.scale(), 1.0f);
}

TEST(RenderScaleTest, ARaisedFloorLiftsTheScale) {
    eng::RenderScale s;
    Play(s, 20, LateAtAnyScale);
    EXPECT_FLOAT_EQ(s.scale(), 0.5f);
    s.SetFloor(0.8f);
    EXPECT_FLOAT_EQ(s.scale(), 0.8f);
}

}  // namespace
