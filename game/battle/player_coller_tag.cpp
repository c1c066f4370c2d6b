/*
 * Lets the player's top glide on after the finger lifts, and carries out the player's contact
 * rules. A release sets the speed to 1, and Update then moves the top along InputManager's drag
 * direction, slowing it until it rests or a new press stops it.
 */
#include "game/battle/player_coller_tag.h"

#include <algorithm>

#include "engine/physics/collision.h"
#include "engine/runtime/engine.h"
#include "game/battle/contact_rules.h"
#include "game/battle/input_manager.h"
#include "game/battle/update_order.h"
#include "game/flow/game_main_ui.h"

namespace game {

namespace {
// From 1 unit per second to rest in 2 seconds.
constexpr float kGlideSlowdown = 0.5f;
}  // namespace

void PlayerCollerTag::Update() {
    const eng::Input& in = engine().input();
    if (in.GetPointerDown()) ismove = false;
    if (in.GetPointerUp()) {
        ismove = true;
        // The release frame skips the early return below, so the glide starts in this same frame.
        speed = 1;
    } else if (!ismove) {
        return;
    }
    InputManager* input = InputManager::GetInstance();
    if (!input || !input->isBattle) return;
    float dt = engine().time().deltaTime;
    // Slowed before moving: with dt 0.02 the first step has speed 0.99 and covers 0.0198 units.
    // The clamp at 0 keeps the glide from reversing.
    speed = std::max(0.0f, speed - kGlideSlowdown * dt);
    transform().Translate(input->Direction.Normalized() * (dt * speed));
}

void PlayerCollerTag::OnCollisionEnter(const eng::Collision& collision) {
    InputManager* input = InputManager::GetInstance();
    bool battle = input && input->isBattle;
    switch (RuleForContact(ContactSide::PlayerTop, collision.tag(), battle)) {
        case ContactRule::PlayerLoses:
            OnLose();
            break;
        case ContactRule::PlayerTakesBuff:
            OnTakeBuff(collision.gameObject);
            break;
        default:
            break;
    }
}

void PlayerCollerTag::OnLose() {
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnMatchLost();
}

void PlayerCollerTag::OnTakeBuff(eng::Obj buff) {
    // Growth stops at the size limit, but the two bonuses below are added for every power-up.
    GrowPlayerTop(object());
    if (GameMainUI* main = GameMainUI::GetInstance()) {
        main->player_attack += kGrowthBonus;
        main->player_houzuili += kGrowthBonus;
        main->OnPlayerEffect(true);
    }
    world().Destroy(buff);
}

int PlayerCollerTag::updateOrder() const {
    return update_order::kSteering;
}

}  // namespace game
