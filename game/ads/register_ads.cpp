#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

void RegisterAdsComponents(eng::ComponentRegistry& registry) {}

}  // namespace game
