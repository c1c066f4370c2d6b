#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

// The data layer has no components: its records are plain data and its operations static.
void RegisterDataComponents(eng::ComponentRegistry&) {}

}  // namespace game
