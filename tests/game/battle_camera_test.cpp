// The camera's flights between the home and battle views and its follow of the player's top.
#include <nlohmann/json.hpp>

#include "battle_fixture.h"
#include "engine/assets/instantiate.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"

namespace {

using battle_test::BattleFixture;
using battle_test::ExpectNear;
using eng::Vec3;

class BattleCamera : public BattleFixture {
protected:
    Vec3 CamPos() const { return camera_->transform().position(); }
    // Position and turn are read in the camera's local space. The turn is compared as an angle
    // between rotations, so equal views with different Euler forms still match.
    void ExpectView(Vec3 pos, Vec3 euler, float fov) {
        ExpectNear(camera_->transform().localPosition(), pos);
        EXPECT_NEAR(
            eng::AngleBetween(camera_->transform().localRotation(), eng::Quat::Euler(euler)), 0,
            0.05);
        EXPECT_NEAR(camera_->fieldOfView, fov, 1e-3);
    }
};

TEST_F(BattleCamera, TheHudOpensAtOnceAndTheBattleStartsOnArrival) {
    // The fixture never assigns cameraMain, so the manager must have found the camera marked as
    // main by itself.
    ASSERT_EQ(manage_->cameraMain, camera_->object());
    manage_->endFieldOfView = 50;
    manage_->OnMoveActionToGame();
    ASSERT_TRUE(game::GameMainUI::gcom_battleui);
    EXPECT_TRUE(game::GameMainUI::gcom_battleui->isShowing());
    // The flight must end between the two waits: 54 frames in, it is still under way, and after 9
    // more, 1.05 seconds in all, the battle and the following are both on.
    Seconds(0.9f);
    EXPECT_FALSE(input_->isBattle);
    EXPECT_FALSE(manage_->isFollowPlayer);
    Seconds(0.15f);
    EXPECT_TRUE(input_->isBattle);
    EXPECT_TRUE(manage_->isFollowPlayer);
    // With the player's top at the origin, the follow offset is the battle view's position itself.
    ExpectNear(manage_->followOffset(), manage_->endVec);
    ExpectView(manage_->endVec, manage_->endRotate,
               50);  // the player's top is at the origin
}

// Starts in the battle view and moves the top by hand, so each expected camera position is the
// offset plus the top's x and z. The height of 5 must not reach the camera.
TEST_F(BattleCamera, FollowSlidesOverTheFloorStopsAtDefeatAndResumesOnRevive) {
    manage_->OnMoveActionToGame();
    Seconds(1.1f);
    ASSERT_TRUE(manage_->isFollowPlayer);
    Vec3 off = manage_->endVec;

    // Height stays the battle view's whatever the top does.
    player_->transform().SetPosition({2, 5, -3});
    Frames(1);
    ExpectNear(CamPos(), {off.x + 2, off.y, off.z - 3});

    // The top touches a wall: defeat window, HUD away, camera stays where it was.
    player_->GetComponent<game::PlayerCollerTag>()->OnCollisionEnter(
        Contact(MakeThing("wall", "weiqiang"), {2.1f, 5, -3}));
    EXPECT_FALSE(manage_->isFollowPlayer);
    ASSERT_TRUE(game::GameMainUI::gcom_failedui);
    EXPECT_TRUE(game::GameMainUI::gcom_failedui->isShowing());
    EXPECT_FALSE(game::GameMainUI::gcom_battleui->isShowing());
    Vec3 held = CamPos();
    // The top moves while following is off; the camera must hold its place for all three frames.
    player_->transform().SetPosition({-4, 0, 1});
    Frames(3);
    ExpectNear(CamPos(), held);

    // A revive resumes following with the same offset.
    manage_->isFollowPlayer = true;
    // One frame is enough to reach the new place: the camera goes straight to the top at x -4, z 1
    // with no gradual catching up.
    Frames(1);
    ExpectNear(CamPos(), {off.x - 4, off.y, off.z + 1});
}

TEST_F(BattleCamera, FlightHomeEndsInTheHomeViewWithoutFollowing) {
    manage_->OnMoveActionToGame();
    Seconds(1.1f);
    // Following first drags the camera away from the plain battle view, so the flight home starts
    // from a shifted place and must still end exactly at stateVec.
    player_->transform().SetPosition({3, 0, 3});
    Frames(1);
    manage_->stateFieldOfView = 40;
    manage_->OnMoveGameToAction();
    // Following stops at once, not on arrival; otherwise it would go on placing the camera over
    // the top during the flight.
    EXPECT_FALSE(manage_->isFollowPlayer);
    Seconds(1.05f);
    ExpectView(manage_->stateVec, manage_->stateRotate, 40);
}

TEST_F(BattleCamera, TheSceneCanSetTheViews) {
    // Registration comes first so that the type name in the scene text can be resolved to a
    // component.
    game::RegisterBattleComponents(engine_.registry());
    eng::Obj o = eng::Instantiate(engine_, nlohmann::json::parse(R"({"components":[{
        "type":"CameraManage","stateVec":[0,2,-6],"stateRotate":[10,0,0],"stateFieldOfView":40,
        "endVec":[0,12,-3],"endRotate":[70,0,0],"endFieldOfView":45}]})"),
                                  "scene");
    auto* m = o->GetComponent<game::CameraManage>();
    ExpectNear(m->stateVec, {0, 2, -6});
    ExpectNear(m->stateRotate, {10, 0, 0});
    EXPECT_FLOAT_EQ(m->stateFieldOfView, 40);
    ExpectNear(m->endVec, {0, 12, -3});
    ExpectNear(m->endRotate, {70, 0, 0});
    EXPECT_FLOAT_EQ(m->endFieldOfView, 45);
    // The fixture has already made one manager, so this shows that the newest one becomes the
    // shared instance.
    EXPECT_EQ(game::CameraManage::GetInstance(), m);
}

TEST_F(BattleCamera, ThePlayersTopLosesOnGroundOrWallEvenOutsideABattle) {
    for (const char* tag : {"plane", "weiqiang"}) {
        SCOPED_TRACE(tag);
        input_->isBattle = false;
        // The window is shared between the passes. Hiding it makes the second pass prove its own
        // defeat instead of seeing the window left by the first.
        if (game::GameMainUI::gcom_failedui) game::GameMainUI::gcom_failedui->Hide();
        player_->GetComponent<game::PlayerCollerTag>()->OnCollisionEnter(
            Contact(MakeThing("surface", tag), {0, -0.1f, 0}));
        ASSERT_TRUE(game::GameMainUI::gcom_failedui);
        EXPECT_TRUE(game::GameMainUI::gcom_failedui->isShowing());
    }
}

}  // namespace
