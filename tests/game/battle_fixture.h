// A bare battle on the game harness, built by hand: the controller (its start-up off, so no
// screens are built), the steering, the camera and a spawn list, and helpers to make tops and
// deliver contacts the way physics does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "game/battle/camera_manage.h"
#include "game/battle/input_manager.h"
#include "game/battle/move_enemy.h"
#include "game/battle/player_coller_tag.h"
#include "game/battle/test_size.h"
#include "game/flow/game_main_ui.h"
#include "harness/game_harness.h"
#include "uikit/package.h"

namespace battle_test {

using testkit::kFrame;

inline void ExpectNear(eng::Vec3 got, eng::Vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class BattleFixture : public ::testing::Test {
protected:
    BattleFixture() {
        ui::UIPackage::AddPackage("UI/TuoLuo");
        eng::World& w = engine_.world();
        eng::Obj controller = w.CreateObject("GameMainUI");
        main_ = controller->AddComponent<game::GameMainUI>();
        main_->SetEnabled(false);  // creation only: the home screen is not under test here
        input_ = w.CreateObject("InputManager")->AddComponent<game::InputManager>();
        points_ = w.CreateObject("points")->AddComponent<game::TestSize>();
        eng::Obj cam = w.CreateObject("Main Camera");
        camera_ = cam->AddComponent<eng::Camera>();
        camera_->isMain = true;
        manage_ = w.CreateObject("CameraManage")->AddComponent<game::CameraManage>();
        // Gravity off and no floor: pushes show as clean velocity changes.
        physics().SetGravity({0, 0, 0});
        player_ = MakeTop("player", "Player");
        player_->AddComponent<game::PlayerCollerTag>();
        main_->player = player_;
        main_->enemy_total_number = 5;
        Frames(1);  // starts
    }
    eng::PhysicsWorld& physics() { return engine_.physics(); }
    void Frames(int n) { game_.Frames(n); }
    // Frames until `seconds` of game time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    eng::Obj MakeTop(const std::string& name, const std::string& tag, eng::Vec3 at = {}) {
        eng::Obj o = engine_.world().CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        auto* body = o->AddComponent<eng::Rigidbody>();
        body->useGravity = false;
        body->SetFreezeRotation(true, true, true);
        auto* sphere = o->AddComponent<eng::SphereCollider>();
        sphere->center = {0, 0.1f, 0};
        sphere->radius = 0.1f;
        return o;
    }
    game::MoveEnemy* MakeEnemy(const std::string& name, eng::Vec3 at) {
        eng::Obj o = MakeTop(name, "enemy", at);
        return o->AddComponent<game::MoveEnemy>();
    }
    eng::Obj MakeThing(const std::string& name, const std::string& tag, eng::Vec3 at = {}) {
        eng::Obj o = engine_.world().CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        return o;
    }
    // What the physics world hands a contact-begin hook.
    static eng::Collision Contact(eng::Obj other, eng::Vec3 point) {
        eng::Collision c;
        c.gameObject = other;
        c.collider = other->GetComponent<eng::Collider>();
        c.rigidbody = other->GetComponent<eng::Rigidbody>();
        c.contacts.push_back({point, {}});
        return c;
    }
    static eng::Vec3 Velocity(eng::Obj o) { return o->GetComponent<eng::Rigidbody>()->velocity(); }

    static testkit::GameOptions Options() {
        testkit::GameOptions o;
        o.seed = 7;
        o.start = false;  // the scene is built by hand
        return o;
    }
    testkit::GameHarness game_{Options()};
    eng::Engine& engine_ = game_.engine;
    game::GameMainUI* main_ = nullptr;
    game::InputManager* input_ = nullptr;
    game::TestSize* points_ = nullptr;
    eng::Camera* camera_ = nullptr;
    game::CameraManage* manage_ = nullptr;
    eng::Obj player_;
};

}  // namespace battle_test
