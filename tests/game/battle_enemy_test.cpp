// Enemy tops: the two timers, roaming between spawn points and retargeting on arrival.
#include <set>
#include <vector>

#include "battle_fixture.h"

namespace {

using battle_test::BattleFixture;
using battle_test::ExpectNear;
using eng::Vec3;

// Distinct points away from the origin, so a read past the list's end cannot pass for one.
std::vector<Vec3> Points(int n) {
    // Points(3) gives (1, 0, 2), (2, 0, 3) and (3, 0, 4): x and z differ from point to point, so a
    // target can be traced back to one index.
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i)
        out.push_back({1.0f + static_cast<float>(i), 0, 2.0f + static_cast<float>(i)});
    return out;
}

// Compares x and z exactly and leaves out y, because a target takes the top's own height. Returns
// -1 for a target that is not in the list.
int IndexOf(const std::vector<Vec3>& points, Vec3 target) {
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x == target.x && points[i].z == target.z) return static_cast<int>(i);
    return -1;
}

class BattleEnemy : public BattleFixture {};

TEST_F(BattleEnemy, WaitsFiveSecondsThenRoamsOnlyWhileTheBattleIsOn) {
    points_->list_vec = Points(3);
    game::MoveEnemy* e = MakeEnemy("e", {0, 0.5f, 0});
    // The first timer must fire between 4.9 and 5.1 seconds.
    Seconds(4.9f);
    EXPECT_FALSE(e->isMove);
    Seconds(0.2f);
    ASSERT_TRUE(e->isMove);  // the timers run with the battle off
    int picked = IndexOf(points_->list_vec, e->target());
    EXPECT_TRUE(picked == 0 || picked == 1) << picked;  // never the last point
    EXPECT_FLOAT_EQ(e->target().y, 0.5f);               // the top's own height
    Vec3 d = e->direction();
    EXPECT_FLOAT_EQ(d.y, 0);
    // The top stands at x 0, z 0, so the direction equals the target's x and z; it is not scaled
    // to unit length.
    ExpectNear(d, Vec3{e->target().x, 0, e->target().z});
    ExpectNear(e->transform().position(), {0, 0.5f, 0});  // not driven: no battle yet

    input_->isBattle = true;
    Vec3 from = e->transform().position();
    Seconds(1);
    Vec3 moved = e->transform().position() - from;
    // Roaming covers 0.2 units in a second, in a straight line to the target.
    EXPECT_NEAR(moved.Length(), 0.2f, 0.01f);
    ExpectNear(moved.Normalized(), (e->target() - from).Normalized(), 0.01f);
}

// Calls the timer's method directly instead of waiting for it. Four points allow indices 0 to 2;
// with a single point there is nothing to leave out, so index 0 is used.
TEST_F(BattleEnemy, TimedTargetsComeFromAllButTheLastPoint) {
    struct Case {
        int points;
        std::set<int> want;
    } cases[] = {{4, {0, 1, 2}}, {1, {0}}};
    for (const Case& c : cases) {
        points_->list_vec = Points(c.points);
        game::MoveEnemy* e = MakeEnemy("e", {0, 0, -5});
        Frames(1);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            e->OnAddForce();
            seen.insert(IndexOf(points_->list_vec, e->target()));
        }
        EXPECT_EQ(seen, c.want) << c.points << " points";
        engine_.world().Destroy(e->object());
        Frames(1);
    }
}

// Unlike the timed choice, arrival may pick the last point: 16 points give indices 0 to 15. A list
// of 20 still stops at 15, and a list of 3 stops at its own end, 2.
TEST_F(BattleEnemy, ArrivalRetargetsWithinTheFirstSixteenAndWithinAShortList) {
    struct Case {
        int points;
        int wantDistinct;  // every index that may be drawn shows up over many
                           // arrivals
        int maxIndex;
    } cases[] = {{20, 16, 15}, {16, 16, 15}, {3, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        points_->list_vec = Points(c.points);
        // Asks for no spare capacity, so a read past the end is less likely to land on memory the
        // vector still owns.
        points_->list_vec.shrink_to_fit();
        game::MoveEnemy* e = MakeEnemy("e", {0, 0, -5});
        input_->isBattle = true;
        Frames(1);
        e->OnAddForce();
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            // Putting the top on its target counts as an arrival, and the next frame has to draw a
            // new target.
            e->transform().SetPosition(e->target());  // arrived
            Frames(1);
            seen.insert(IndexOf(points_->list_vec, e->target()));
        }
        // An index of -1 would mean a target from outside the list.
        EXPECT_EQ(seen.count(-1), 0u);
        EXPECT_EQ(static_cast<int>(seen.size()), c.wantDistinct);
        EXPECT_EQ(*seen.rbegin(), c.maxIndex);
        engine_.world().Destroy(e->object());
        Frames(1);
    }
}

TEST_F(BattleEnemy, ADeadTopTakesNoNewTargetAndIsNotRestarted) {
    points_->list_vec = Points(3);
    game::MoveEnemy* e = MakeEnemy("e", {0, 0, -5});
    input_->isBattle = true;
    Frames(1);
    eng::Obj wall = MakeThing("wall", "weiqiang");
    e->OnCollisionEnter(Contact(wall, {0.1f, 0, -5}));
    ASSERT_TRUE(e->dead());
    // Six seconds goes past the 5-second timers, which would set a living top moving.
    Seconds(6);
    EXPECT_FALSE(e->isMove);
    EXPECT_EQ(main_->enemy_total_number, 4);
}

}  // namespace
