// Steering by drag, the release push and the glide that follows it.
#include <algorithm>
#include <vector>

#include "battle_fixture.h"

namespace {

using battle_test::BattleFixture;
using battle_test::ExpectNear;
using eng::Vec2;
using eng::Vec3;

constexpr float kReleaseDv = 9 * 0.02f;  // force 9 over one 0.02 s step, mass 1
constexpr float kSlidePerFrame = 1.0f / 60.0f;
// Frames Play() runs from the release on: the release frame, then two more, so at least one physics
// step lands the push.
constexpr int kAfterRelease = 3;

enum class Kind { Press, Move, Release, Tap };
struct Ev {
    int frame;  // from the start of the script
    Kind kind;
    Vec2 at;
};

// A drag to the right from (500, 500): held frames 1..10, lifted at frame 11.
const std::vector<Ev> kDragRight = {
    {0, Kind::Press, {500, 500}}, {1, Kind::Move, {800, 500}}, {11, Kind::Release, {800, 500}}};

class BattleSteering : public BattleFixture {
protected:
    // Queues the events, runs up to the frame before the last event, notes the position, then runs
    // the last event's frame and one more (the push lands in the next physics step).
    void Play(const std::vector<Ev>& evs) {
        uint64_t base = engine_.time().frameCount;
        int last = 0;
        for (const Ev& e : evs) {
            uint64_t f = base + static_cast<uint64_t>(e.frame);
            auto& s = engine_.script();
            switch (e.kind) {
                case Kind::Press:
                    s.Press(f, e.at);
                    break;
                case Kind::Move:
                    s.Move(f, e.at);
                    break;
                case Kind::Release:
                    s.Release(f, e.at);
                    break;
                case Kind::Tap:
                    s.Press(f, e.at);
                    s.Release(f, e.at);
                    break;
            }
            last = std::max(last, e.frame);
        }
        Vec3 start = Pos();
        Frames(last);
        slid_ = Pos() - start;
        Vec3 v0 = Velocity(player_);
        Frames(kAfterRelease);
        pushed_ = Velocity(player_) - v0;
    }
    Vec3 Pos() const { return player_->transform().position(); }
    Vec3 slid_, pushed_;
};

TEST_F(BattleSteering, DragSlidesAtOneUnitASecondAndReleasePushesAlongIt) {
    struct Case {
        const char* name;
        std::vector<Ev> script;
        Vec3 wantSlide;  // before the release
        Vec3 wantPush;   // velocity change from the release
    } cases[] = {
        {"first press and release: nothing to push with",
         {{0, Kind::Press, {500, 500}}, {1, Kind::Release, {900, 500}}},
         {},
         {}},
        {"drag right: world +x", kDragRight, {10 * kSlidePerFrame, 0, 0}, {kReleaseDv, 0, 0}},
        {"drag up the screen: world +z",
         {{0, Kind::Press, {500, 500}},
          {1, Kind::Move, {500, 1500}},
          {11, Kind::Release, {500, 1500}}},
         {0, 0, 10 * kSlidePerFrame},
         {0, 0, kReleaseDv}},
        {"short diagonal drag slides as fast as a long one",
         {{0, Kind::Press, {500, 500}},
          {1, Kind::Move, {494, 492}},
          {11, Kind::Release, {494, 492}}},
         Vec3{-0.6f, 0, -0.8f} * (10 * kSlidePerFrame),
         Vec3{-0.6f, 0, -0.8f} * kReleaseDv},
        {"drag under the dead zone: no slide, full push",
         {{0, Kind::Press, {500, 500}},
          {1, Kind::Move, {500.0625f, 500}},
          {11, Kind::Release, {500.0625f, 500}}},
         {},
         {kReleaseDv, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input_->isBattle = true;
        Play(c.script);
        ExpectNear(slid_, c.wantSlide);
        ExpectNear(pushed_, c.wantPush);
        // Back to rest for the next case; the drag itself is remembered (as in a real game).
        player_->GetComponent<eng::Rigidbody>()->SetVelocity({});
        Frames(150);
    }
}

TEST_F(BattleSteering, TapsAfterADragReuseOrSkipTheOldDrag) {
    input_->isBattle = true;
    Play(kDragRight);
    ASSERT_NEAR(pushed_.x, kReleaseDv, 1e-3f);

    // Released in the frame right after the press, with no held frame: the old drag pushes.
    Play({{0, Kind::Press, {100, 100}}, {1, Kind::Release, {100, 900}}});
    ExpectNear(pushed_, {kReleaseDv, 0, 0});

    // Let that glide run out and the push go, so only the tap can move the top now.
    Frames(130);
    player_->GetComponent<eng::Rigidbody>()->SetVelocity({});
    Vec3 before = Pos();
    // Pressed and released in one frame: only the press is seen, so no push...
    Play({{0, Kind::Tap, {100, 100}}});
    ExpectNear(pushed_, {});
    // ...but the glide is armed again and carries the top along the old drag.
    auto* glide = player_->GetComponent<game::PlayerCollerTag>();
    EXPECT_GT(glide->glideSpeed(), 0.9f);
    EXPECT_NEAR(Pos().x - before.x, kAfterRelease * kSlidePerFrame, 0.005f);
    EXPECT_NEAR(Pos().z - before.z, 0, 1e-4f);
}

TEST_F(BattleSteering, ADragSteersHoweverItsStepsShareFrames) {
    // The platform may deliver a press with its first move, or a whole quick flick, in one
    // frame; the drag still slides the top along it and the release pushes along it.
    struct Case {
        const char* name;
        std::vector<Ev> script;
        int heldFrames;  // frames that see the pointer held away from the press
    } cases[] = {
        {"press and first move together",
         {{0, Kind::Press, {500, 500}},
          {0, Kind::Move, {800, 500}},
          {6, Kind::Release, {800, 500}}},
         5},
        {"press, move and release together",
         {{0, Kind::Press, {500, 500}},
          {0, Kind::Move, {800, 500}},
          {0, Kind::Release, {800, 500}}},
         1},
        {"move and release together after the press",
         {{0, Kind::Press, {500, 500}},
          {1, Kind::Move, {800, 500}},
          {1, Kind::Release, {800, 500}}},
         1},
    };
    auto* body = player_->GetComponent<eng::Rigidbody>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input_->isBattle = true;
        // A drag the other way first, so a stale direction would show.
        Play({{0, Kind::Press, {500, 500}},
              {1, Kind::Move, {500, 100}},
              {3, Kind::Release, {500, 100}}});
        Frames(150);
        body->SetVelocity({});

        Vec3 start = Pos();
        Play(c.script);
        Frames(kAfterRelease);  // the release itself may come a frame or two later
        EXPECT_NEAR(input_->Direction.x, 300, 1e-3f);
        EXPECT_NEAR(input_->Direction.z, 0, 1e-3f);
        ExpectNear(Velocity(player_), {kReleaseDv, 0, 0});  // the release pushed along this drag
        Vec3 moved = Pos() - start;
        EXPECT_GE(moved.x, static_cast<float>(c.heldFrames) * kSlidePerFrame - 1e-4f);
        EXPECT_NEAR(moved.z, 0, 1e-4f);
        body->SetVelocity({});
        Frames(150);
    }
}

TEST_F(BattleSteering, OutsideABattleTheReleaseIsNotedButNothingMoves) {
    input_->isBattle = false;
    Play(kDragRight);
    ExpectNear(slid_, {});
    ExpectNear(pushed_, {});
    auto* glide = player_->GetComponent<game::PlayerCollerTag>();
    EXPECT_TRUE(glide->gliding());
    EXPECT_FLOAT_EQ(glide->glideSpeed(),
                    1);  // not slowing while the battle is off
    Vec3 before = Pos();
    Frames(30);
    ExpectNear(Pos(), before);

    // Battle on: the armed glide starts, along the drag of an earlier match (none here).
    input_->isBattle = true;
    Frames(1);
    EXPECT_LT(glide->glideSpeed(), 1);
}

TEST_F(BattleSteering, GlideSlowsToRestInTwoSecondsAndAPressStopsIt) {
    input_->isBattle = true;
    Play(kDragRight);  // the frames after the release already glided
    auto* glide = player_->GetComponent<game::PlayerCollerTag>();
    auto* body = player_->GetComponent<eng::Rigidbody>();
    body->SetVelocity({});  // leave only the glide
    EXPECT_NEAR(glide->glideSpeed(), 1 - 0.5f * kAfterRelease * kSlidePerFrame, 1e-4f);

    Vec3 before = Pos();
    Frames(120);  // past the two seconds
    EXPECT_FLOAT_EQ(glide->glideSpeed(), 0);
    // A linear slow-down from 1 to 0 over 2 s covers 1 unit, a little of it before `before`.
    EXPECT_NEAR(Pos().x - before.x, 1 - kAfterRelease * kSlidePerFrame, 0.02f);
    EXPECT_NEAR(Pos().z - before.z, 0, 1e-4f);
    EXPECT_TRUE(glide->gliding());  // at rest but still gliding until the next press

    // A fresh glide, cut short by a press.
    Play({{0, Kind::Press, {500, 500}},
          {1, Kind::Move, {800, 500}},
          {2, Kind::Release, {800, 500}}});
    body->SetVelocity({});
    engine_.script().Press(engine_.time().frameCount, {10, 10});
    Frames(1);
    EXPECT_FALSE(glide->gliding());
    before = Pos();
    engine_.script().Release(engine_.time().frameCount + 5, {10, 10});
    Frames(4);  // held, dragging from (10, 10) to (10, 10): no slide either
    ExpectNear(Pos(), before);
}

}  // namespace
