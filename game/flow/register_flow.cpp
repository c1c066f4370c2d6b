#include "engine/assets/registry.h"
#include "game/flow/vibration_manger.h"
#include "game/registry.h"

namespace game {

void RegisterFlowComponents(eng::ComponentRegistry& registry) {
    registry.Register<VibrationManger>("VibrationManger");
}

}  // namespace game
