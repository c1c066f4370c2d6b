/*
 * Adds no component to the registry; the function body is empty.
 */
#include "engine/assets/registry.h"
#include "game/registry.h"

namespace game {

void RegisterUiComponents(eng::ComponentRegistry& registry) {}

}  // namespace game
