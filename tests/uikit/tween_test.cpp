/*
 * Checks that UI tweens advance with the engine's frames, outlive a KillAll on the engine's own
 * tweens, and fall silent without completing once their target is disposed.
 */
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class UiTweenTest : public UiTest {};

TEST_F(UiTweenTest, TweensAndDelayedCallsRunInGameTimeAndSurviveEngineKillAll) {
    std::vector<ui::Vec2> values;
    bool done = false;
    ui::GTween::To(ui::Vec2{1, 1}, ui::Vec2{0, 0}, 0.4f)
        .OnUpdate([&](const ui::TweenValue& v) { values.push_back(v.vec2()); })
        .OnComplete([&] { done = true; });
    int delayed = 0;
    ui::GTween::DelayedCall(1.0f).OnComplete([&] { ++delayed; });
    engine->tweens().KillAll();
    // 23 frames are 0.383 s, just short of the 0.4 s tween; two more bring it to 0.417 s.
    Frames(23);
    EXPECT_FALSE(done);
    Frames(2);
    EXPECT_TRUE(done);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), (ui::Vec2{0, 0}));
    EXPECT_GT(values.front().x, values[values.size() / 2].x);  // moving towards the end
    Frames(30);
    EXPECT_EQ(delayed, 0);  // 55 frames < 1 s
    // 65 frames in all are 1.08 s, past the one second delay.
    Frames(10);
    EXPECT_EQ(delayed, 1);
}

TEST_F(UiTweenTest, TweensOfADisposedTargetStopSilently) {
    ui::GComponent* main = Main();
    ui::GObject* pop = main->GetChild("pop");
    bool done = false;
    ui::Tweener t = pop->TweenFade(0, 0.5f).OnComplete([&] { done = true; });
    Frames(5);
    EXPECT_TRUE(t.playing());
    EXPECT_LT(pop->alpha(), 1);
    main->Dispose();
    // A full second, twice the fade's length, so a tween that lived on would have completed.
    Frames(60);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.playing());
}

}  // namespace
