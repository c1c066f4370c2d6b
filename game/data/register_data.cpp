#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

void RegisterDataComponents(eng::ComponentRegistry& registry) {}

}  // namespace game
