/*
 * Ties the flow components to the names by which scenes and prefabs ask the registry for them.
 */
#include "engine/assets/registry.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/vibration_manger.h"
#include "game/registry.h"

namespace game {

void RegisterFlowComponents(eng::ComponentRegistry& registry) {
    registry.Register<GameMainUI>("GameMainUI");
    registry.Register<VibrationManger>("VibrationManger");
}

}  // namespace game
