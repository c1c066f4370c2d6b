// Scripted pointer input and engine tweens, as steering and camera flights use them.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/input/input.h"

namespace {

class InputTweenTest : public ::testing::Test {
protected:
    InputTweenTest() : engine_(eng::EngineConfig{}, eng::MakeNullDrivers(false)) {}
    void Frame() { engine_.Frame(1.0f / 60.0f); }
    eng::Engine engine_;
};

TEST_F(InputTweenTest, PointerStatesHoldForTheFrameTheyHappenIn) {
    auto& s = engine_.script();
    s.Press(1, {100, 200});
    s.Move(2, {150, 260});
    s.Release(3, {150, 260});
    s.Press(4, {10, 10});
    s.Release(4, {10, 10});  // a tap inside one frame
    struct Want {
        bool down, held, up;
    } want[] = {{false, false, false},
                {true, true, false},
                {false, true, false},
                {false, false, true},
                {true, false, true}};
    for (int f = 0; f < 5; ++f) {
        Frame();
        const eng::Input& in = engine_.input();
        EXPECT_EQ(in.GetPointerDown(), want[f].down) << "frame " << f;
        EXPECT_EQ(in.GetPointer(), want[f].held) << "frame " << f;
        EXPECT_EQ(in.GetPointerUp(), want[f].up) << "frame " << f;
        if (f == 2) {
            EXPECT_FLOAT_EQ(in.pointerPosition().y, 260);
        }
    }
}

TEST(Input, AKeyTakenThisFrameReadsAsNotPressedToLaterReadersOnly) {
    eng::Input in;
    using T = eng::InputEventType;
    in.BeginFrame({{T::KeyDown, 0, 0, "escape"}, {T::KeyDown, 0, 0, "a"}});
    in.TakeKeyDown("escape");
    EXPECT_FALSE(in.GetKeyDown("escape"));
    EXPECT_TRUE(in.GetKey("escape")) << "still held: its release is not a new press";
    EXPECT_TRUE(in.GetKeyDown("a"));
    ASSERT_EQ(in.events().size(), 1u);
    EXPECT_EQ(in.events()[0].text, "a");
    in.BeginFrame({});
    in.BeginFrame({{T::KeyUp, 0, 0, "escape"}});
    EXPECT_TRUE(in.GetKeyUp("escape"));
    in.BeginFrame({{T::KeyDown, 0, 0, "escape"}});
    EXPECT_TRUE(in.GetKeyDown("escape")) << "the next press is seen again";
}

TEST_F(InputTweenTest, MovesCompleteOnceAtTheTarget) {
    eng::Obj o = engine_.world().CreateObject("o");
    int done = 0;
    engine_.tweens().MoveTo(o, {0, 0, 6}, 0.5f, [&] { ++done; });
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o->transform().position().z, 6);

    // Speed-based: 2 units at 4 units/s takes 0.5 s.
    engine_.tweens().MoveToAtSpeed(o, {0, 0, 8}, 4, [&] { ++done; });
    for (int i = 0; i < 24; ++i) Frame();
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(done, 2);
}

TEST_F(InputTweenTest, LocalRotateTakesTheShortWayRound) {
    eng::Obj o = engine_.world().CreateObject("o");
    o->transform().SetLocalEulerAngles({0, 350, 0});
    engine_.tweens().LocalRotateTo(o, {0, 10, 0}, 1.0f);
    for (int i = 0; i < 30; ++i) Frame();
    float y = o->transform().localEulerAngles().y;
    EXPECT_TRUE(y > 350 || y < 10) << y;  // through 0, not back through 180
}

}  // namespace
