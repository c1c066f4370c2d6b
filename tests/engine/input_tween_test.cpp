// Scripted pointer input and engine tweens, as steering and camera flights use them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"

namespace {

// Runs a whole engine on null drivers and checks, frame by frame, what a game reads from scripted
// input and from tweens. The pointer tests queue events under a frame number through
// engine_.script(), step with Frame(), and read engine_.input() right after the step, because down
// and up states last a single frame. The tween tests step the same way and read the object's
// transform or a completion counter. One test bypasses the engine and feeds eng::Input by hand
// through BeginFrame.
class InputTweenTest : public ::testing::Test {
protected:
    InputTweenTest() : engine_(eng::EngineConfig{}, eng::MakeNullDrivers(false)) {}
    // A fixed step of 1/60 s lets the tests turn frames into game time: 30 calls are half a
    // second.
    void Frame() { engine_.Frame(1.0f / 60.0f); }
    eng::Engine engine_;
};

TEST_F(InputTweenTest, PointerStatesHoldForTheFrameTheyHappenIn) {
    auto& s = engine_.script();
    // Script frame numbers match the rows of `want`. The first Frame() runs frame 0, where nothing
    // is queued, so row 0 is all false and the press shows in row 1.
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
            // 260 is the y of the move queued for frame 2. Checking it here shows that the
            // position follows a move while the pointer is held.
            EXPECT_FLOAT_EQ(in.pointerPosition().y, 260);
        }
    }
}

TEST_F(InputTweenTest, StepsOfAGestureThatShareAFrameAreSpreadOverFrames) {
    using T = eng::InputEventType;
    struct Step {
        bool down, held, up;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<eng::InputEvent> frame1;  // all delivered in one frame
        std::vector<Step> want;               // frames 1, 2, ...
    } cases[] = {
        {"press with its first move: the press frame keeps the press point",
         {{T::PointerDown, 100, 50, {}}, {T::PointerMove, 300, 50, {}}},
         {{true, true, false, 100}, {false, true, false, 300}, {false, true, false, 300}}},
        {"press, move and release: one frame each",
         {{T::PointerDown, 100, 50, {}},
          {T::PointerMove, 300, 50, {}},
          {T::PointerUp, 300, 50, {}}},
         {{true, true, false, 100}, {false, true, false, 300}, {false, false, true, 300}}},
        {"moves in place stay with the press",
         {{T::PointerDown, 100, 50, {}},
          {T::PointerMove, 100, 50, {}},
          {T::PointerUp, 100, 50, {}}},
         {{true, false, true, 100}, {false, false, false, 100}}},
        {"a tap stays one frame",
         {{T::PointerDown, 100, 50, {}}, {T::PointerUp, 100, 50, {}}},
         {{true, false, true, 100}, {false, false, false, 100}}},
        {"tap then a new press: the press waits",
         {{T::PointerDown, 100, 50, {}}, {T::PointerUp, 100, 50, {}}, {T::PointerDown, 40, 50, {}}},
         {{true, false, true, 100}, {true, true, false, 40}, {false, true, false, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One past the current count: the next Frame() runs the frame before the gesture, and the
        // one after it is the first that `want` describes. The count is taken afresh because the
        // cases share one engine.
        uint64_t at = engine_.time().frameCount + 1;
        for (const eng::InputEvent& e : c.frame1) engine_.script().At(at, e);
        Frame();  // the frame before
        for (size_t f = 0; f < c.want.size(); ++f) {
            Frame();
            const eng::Input& in = engine_.input();
            const Step& w = c.want[f];
            EXPECT_EQ(in.GetPointerDown(), w.down) << "frame " << f + 1;
            EXPECT_EQ(in.GetPointer(), w.held) << "frame " << f + 1;
            EXPECT_EQ(in.GetPointerUp(), w.up) << "frame " << f + 1;
            EXPECT_FLOAT_EQ(in.pointerPosition().x, w.x) << "frame " << f + 1;
        }
        // Let go of anything still held before the next case.
        engine_.script().Release(engine_.time().frameCount, engine_.input().pointerPosition());
        // The first frame takes in the release and the second gives a held-back step room to
        // finish. The assert then stops the test, as a pointer still held would spoil the next
        // case's first row.
        Frame();
        Frame();
        ASSERT_FALSE(engine_.input().GetPointer());
    }
}

TEST_F(InputTweenTest, KeysBehindAHeldBackPointerStepKeepTheirOrder) {
    using T = eng::InputEventType;
    auto& s = engine_.script();
    uint64_t at = engine_.time().frameCount + 1;
    // All four events share one frame. The press frame keeps its own point, so the move to 90
    // waits for the next frame, and "b", queued behind the move, has to wait with it.
    s.At(at, {T::KeyDown, 0, 0, "a"});
    s.At(at, {T::PointerDown, 10, 10, {}});
    s.At(at, {T::PointerMove, 90, 10, {}});
    s.At(at, {T::KeyDown, 0, 0, "b"});
    Frame();
    Frame();
    EXPECT_TRUE(engine_.input().GetKeyDown("a"));
    // GetKey and not GetKeyDown, so that "b" would be noticed if it had arrived at all by now.
    EXPECT_FALSE(engine_.input().GetKey("b"));
    Frame();
    EXPECT_TRUE(engine_.input().GetKeyDown("b"));
    EXPECT_FLOAT_EQ(engine_.input().pointerPosition().x, 90);
}

TEST(Input, AKeyTakenThisFrameReadsAsNotPressedToLaterReadersOnly) {
    eng::Input in;
    using T = eng::InputEventType;
    in.BeginFrame({{T::KeyDown, 0, 0, "escape"}, {T::KeyDown, 0, 0, "a"}});
    // Taking the key removes its press from GetKeyDown and from events(), but leaves the held
    // state, so a later KeyUp is still reported.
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
    // The move needs 30 frames. Running 60 leaves time for a second callback to show up in `done`,
    // which must stay at 1.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(o->transform().position().z, 6);

    // Speed-based: 2 units at 4 units/s takes 0.5 s.
    engine_.tweens().MoveToAtSpeed(o, {0, 0, 8}, 4, [&] { ++done; });
    // 24 frames are 0.4 s, short of the 0.5 s needed; the 12 after them make 0.6 s. The margin of
    // six frames each way keeps rounding from deciding the result.
    for (int i = 0; i < 24; ++i) Frame();
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(done, 2);
}

TEST_F(InputTweenTest, LocalRotateTakesTheShortWayRound) {
    eng::Obj o = engine_.world().CreateObject("o");
    o->transform().SetLocalEulerAngles({0, 350, 0});
    engine_.tweens().LocalRotateTo(o, {0, 10, 0}, 1.0f);
    // Half of the 1 s turn. The short way covers 20 degrees and is near 0 here, the long way
    // covers 340 and would be near 180. Rounding may land on either side of 0, hence the two
    // ranges below.
    for (int i = 0; i < 30; ++i) Frame();
    float y = o->transform().localEulerAngles().y;
    EXPECT_TRUE(y > 350 || y < 10) << y;  // through 0, not back through 180
}

}  // namespace
