#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

void RegisterFlowComponents(eng::ComponentRegistry& registry) {}

}  // namespace game
