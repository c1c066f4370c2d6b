#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

void RegisterTuningComponents(eng::ComponentRegistry& registry) {}

}  // namespace game
