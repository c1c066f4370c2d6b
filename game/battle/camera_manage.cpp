/*
 * Moves the main camera with tweens and follows the player's top between the two flights.
 * OnMoveActionToGame starts the flight in, and the end of its position tween calls
 * OnArrivedInBattle, which turns isFollowPlayer on and reports the arrival. From then on Update
 * places the camera anew each frame, until OnMoveGameToAction clears the flag and flies back.
 */
#include "game/battle/camera_manage.h"

#include "engine/assets/instantiate.h"
#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/update_order.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"

namespace game {

CameraManage* CameraManage::instance = nullptr;

namespace {
constexpr float kFlightSeconds = 1;
}

void CameraManage::Load(const nlohmann::json& fields, const eng::LoadContext& ctx) {
    stateVec = ctx.fields().Vec3Of(fields, "stateVec", stateVec);
    stateRotate = ctx.fields().Vec3Of(fields, "stateRotate", stateRotate);
    stateFieldOfView = ctx.fields().Float(fields, "stateFieldOfView", stateFieldOfView);
    endVec = ctx.fields().Vec3Of(fields, "endVec", endVec);
    endRotate = ctx.fields().Vec3Of(fields, "endRotate", endRotate);
    endFieldOfView = ctx.fields().Float(fields, "endFieldOfView", endFieldOfView);
    isFollowPlayer = ctx.fields().Bool(fields, "isFollowPlayer", isFollowPlayer);
}

void CameraManage::Awake() {
    instance = this;
}

void CameraManage::Start() {
    // Overrides whatever Load read, so Update leaves the camera alone until a flight has arrived.
    isFollowPlayer = false;
    eng::Camera* main = engine().renderer().mainCamera();
    cameraMain = main ? main->object() : eng::Obj{};
}

void CameraManage::OnMoveActionToGame() {
    eng::Tweens& tweens = engine().tweens();
    eng::Ref<CameraManage> self(this);
    // Only the position tween carries the arrival callback. The callback tests the reference first
    // because the component may be gone a second later.
    tweens.LocalMoveTo(cameraMain, endVec, kFlightSeconds, [self] {
        if (self) self->OnArrivedInBattle();
    });
    tweens.LocalRotateTo(cameraMain, endRotate, kFlightSeconds);
    tweens.FieldOfViewTo(cameraMain, endFieldOfView, kFlightSeconds);
    GameMainUI::EnsureBattleUI()->Show();
}

void CameraManage::OnArrivedInBattle() {
    isFollowPlayer = true;
    eng::Log::Info("CameraManage", "<color=red>//镜头完成后  显示battle</color>");
    // The battle view's position becomes the offset from the player's top. With endVec (0.07, 10,
    // -2) and the top at (3, 0.5, 1), Update aims for (3.07, 10, -1).
    act_pos = endVec;
    if (GameMainUI* main = GameMainUI::GetInstance()) main->ReportMatch(MatchEvent::Arrived);
}

void CameraManage::Update() {
    if (!isFollowPlayer || !cameraMain) return;
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main || !main->player) return;
    eng::Vec3 p = main->player->transform().position();
    // Height stays the battle view's, whatever the top does: the camera slides over the floor.
    engine().tweens().MoveTo(cameraMain, {act_pos.x + p.x, act_pos.y, act_pos.z + p.z}, 0);
}

void CameraManage::OnMoveGameToAction() {
    // Cleared before the flight starts; otherwise Update would keep pulling the camera back over
    // the player.
    isFollowPlayer = false;
    eng::Tweens& tweens = engine().tweens();
    tweens.LocalMoveTo(cameraMain, stateVec, kFlightSeconds);
    tweens.LocalRotateTo(cameraMain, stateRotate, kFlightSeconds);
    tweens.FieldOfViewTo(cameraMain, stateFieldOfView, kFlightSeconds);
}

void CameraManage::OnDestroy() {
    // Clears the pointer only if it is still ours, since a later Awake may have replaced it.
    if (instance == this) instance = nullptr;
}

int CameraManage::updateOrder() const {
    return update_order::kCameraFollow;
}

}  // namespace game
