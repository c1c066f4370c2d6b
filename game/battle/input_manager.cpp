/*
 * Turns pointer input into movement of the player's top while the battle flag is up. A press
 * records the start point, each later held frame recomputes the drag from it and slides the top,
 * and the release applies a force along the last drag computed.
 */
#include "game/battle/input_manager.h"

#include "engine/assets/instantiate.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/battle/update_order.h"
#include "game/flow/game_main_ui.h"

namespace game {

InputManager* InputManager::instance = nullptr;

namespace {
// Drags this short (in pixels) are a finger resting, not steering.
constexpr float kDeadZone = 0.1f;
constexpr float kReleasePushScale = 1.5f;
}  // namespace

void InputManager::Load(const nlohmann::json& fields, const eng::LoadContext&) {
    speed = eng::JsonFloat(fields, "speed", speed);
}

void InputManager::Awake() {
    instance = this;
}

void InputManager::Start() {
    isBattle = false;
    // Replaces the value Load read, so the serialized speed has no effect after this.
    speed = 6;
    Direction = {};
    move_speed = 0;
}

void InputManager::Update() {
    if (!isBattle) return;
    const eng::Input& in = engine().input();
    GameMainUI* main = GameMainUI::GetInstance();
    eng::Obj player = main ? main->player : eng::Obj{};
    eng::Vec2 p = in.pointerPosition();
    if (in.GetPointerDown()) {
        startPosition = {p.x, p.y, 0};
    } else if (in.GetPointer()) {
        // Measured from the press point, not the previous frame, so a finger held still away from
        // it keeps steering.
        Direction = {p.x - startPosition.x, 0, p.y - startPosition.y};
        move_speed = speed;
        // One unit per second along the drag, however long the drag is.
        if (player && Direction.Length() > kDeadZone)
            player->transform().Translate(Direction.Normalized() * engine().time().deltaTime);
    } else if (in.GetPointerUp()) {
        // Normalising makes the push independent of drag length: speed 6 times 1.5 gives a force
        // of 9.
        if (eng::Rigidbody* body = player ? player->GetComponent<eng::Rigidbody>() : nullptr)
            body->AddForce(Direction.Normalized() * (move_speed * kReleasePushScale),
                           eng::ForceMode::Force);
    }
}

void InputManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int InputManager::updateOrder() const {
    return update_order::kSteering;
}

}  // namespace game
