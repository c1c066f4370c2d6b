#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

void RegisterBattleComponents(eng::ComponentRegistry& registry) {}

}  // namespace game
