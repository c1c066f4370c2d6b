/*
 * Moves the main camera between two stored views with one-second tweens, and shifts it with the
 * player's top in between. The flight into battle ends in a callback that stores the follow
 * offset, turns following on and raises the battle flag in InputManager, so steering waits for the
 * camera. From then on the per-frame update places the camera from that offset until the flight
 * home turns following off.
 */
#include "game/battle/camera_manage.h"

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/input_manager.h"
#include "game/battle/update_order.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"

namespace game {

CameraManage* CameraManage::instance = nullptr;

namespace {
constexpr float kFlightSeconds = 1;
}

void CameraManage::Load(const nlohmann::json& fields, const eng::LoadContext&) {
    stateVec = eng::JsonVec3(fields, "stateVec", stateVec);
    stateRotate = eng::JsonVec3(fields, "stateRotate", stateRotate);
    stateFieldOfView = eng::JsonFloat(fields, "stateFieldOfView", stateFieldOfView);
    endVec = eng::JsonVec3(fields, "endVec", endVec);
    endRotate = eng::JsonVec3(fields, "endRotate", endRotate);
    endFieldOfView = eng::JsonFloat(fields, "endFieldOfView", endFieldOfView);
    isFollowPlayer = eng::JsonBool(fields, "isFollowPlayer", isFollowPlayer);
}

void CameraManage::Awake() {
    instance = this;
}

void CameraManage::Start() {
    // Overrides whatever Load read for this flag, so following waits for a completed flight.
    isFollowPlayer = false;
    eng::Camera* main = engine().renderer().mainCamera();
    cameraMain = main ? main->object() : eng::Obj{};
}

void CameraManage::OnMoveActionToGame() {
    eng::Tweens& tweens = engine().tweens();
    eng::Ref<CameraManage> self(this);
    // The callback hangs on the position tween alone, and the weak reference covers this component
    // being gone by the time it runs.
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
    act_pos = endVec;
    if (InputManager* input = InputManager::GetInstance()) input->isBattle = true;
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
    // Must be cleared for the flight home, or Update would keep pulling the camera back over the
    // player.
    isFollowPlayer = false;
    eng::Tweens& tweens = engine().tweens();
    tweens.LocalMoveTo(cameraMain, stateVec, kFlightSeconds);
    tweens.LocalRotateTo(cameraMain, stateRotate, kFlightSeconds);
    tweens.FieldOfViewTo(cameraMain, stateFieldOfView, kFlightSeconds);
}

void CameraManage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int CameraManage::updateOrder() const {
    return update_order::kCameraFollow;
}

}  // namespace game
