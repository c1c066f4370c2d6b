/*
 * Plays the transition "t0" of a fresh Main component and checks when its callbacks run and what
 * state it leaves on the child "pop". Read takes a snapshot of that child, and ExpectPop compares
 * it with the fixed start and end states. Time moves on only through Frames, 1/60 s at a time, so
 * each frame count is a known stretch of the 0.5 s transition.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class TransitionTest : public UiTest {};

struct Pop {
    ui::Vec2 scale, xy;
    float alpha;
    bool visible;
};

Pop Read(ui::GObject* o) {
    return {o->scale(), o->xy(), o->alpha(), o->visible()};
}

void ExpectPop(const Pop& got, const Pop& want) {
    EXPECT_NEAR(got.scale.x, want.scale.x, 1e-4);
    EXPECT_NEAR(got.scale.y, want.scale.y, 1e-4);
    EXPECT_NEAR(got.xy.x, want.xy.x, 1e-3);
    EXPECT_NEAR(got.xy.y, want.xy.y, 1e-3);
    EXPECT_NEAR(got.alpha, want.alpha, 1e-4);
    EXPECT_EQ(got.visible, want.visible);
}

const Pop kStart{{0.5f, 0.5f}, {440, 900}, 1.0f, true};
const Pop kEnd{{1, 1}, {440, 500}, 0.2f, false};

TEST_F(TransitionTest, TransitionCompletesOnceAfterItsLength) {
    ui::GComponent* main = Main();
    ui::Transition* t = main->GetTransition("t0");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->totalDuration(), 0.5f);
    int done = 0;
    double startTime = engine->time().time;
    double doneAt = -1;
    t->Play([&] {
        ++done;
        doneAt = engine->time().time;
    });
    // No frame has run yet, so Play itself must already have applied the start values.
    ExpectPop(Read(main->GetChild("pop")), kStart);
    Frames(15);  // 0.25 s: half-way, the scale peak
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(main->GetChild("pop")->scaleX(), 1.2f, 0.02f);
    Frames(60);
    EXPECT_EQ(done, 1);
    EXPECT_GE(doneAt - startTime, 0.5 - 1e-6);
    // Completion is noticed on a frame, so it may come up to one frame after 0.5 s.
    EXPECT_LE(doneAt - startTime, 0.5 + 1.0 / 60 + 1e-6);
    EXPECT_FALSE(t->playing());
    ExpectPop(Read(main->GetChild("pop")), kEnd);
}

TEST_F(TransitionTest, ReversedPlayEndsAtTheStartValues) {
    ui::GComponent* main = Main();
    ui::Transition* t = main->GetTransition("t0");
    t->Play();
    // 40 frames are 0.67 s, so the forward play has ended before the reverse starts.
    Frames(40);
    int done = 0;
    t->PlayReverse([&] { ++done; });
    ExpectPop(Read(main->GetChild("pop")), kEnd);
    Frames(40);
    EXPECT_EQ(done, 1);
    ExpectPop(Read(main->GetChild("pop")), kStart);
}

TEST_F(TransitionTest, ReplayDropsTheOldCallbackAndDisposingOwnerStopsIt) {
    ui::GComponent* main = Main();
    ui::Transition* t = main->GetTransition("t0");
    int first = 0, second = 0;
    t->Play([&] { ++first; });
    // 0.17 s in, the first play is still running when the second replaces it.
    Frames(10);
    t->Play([&] { ++second; });
    Frames(40);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int third = 0;
    t->Play([&] { ++third; });
    main->Dispose();
    Frames(40);
    EXPECT_EQ(third, 0);
}

}  // namespace
