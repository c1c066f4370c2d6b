// Everything the game adds to an engine: its components (so prefabs and scenes can name
// them) and its scene build list.
#pragma once

namespace eng {
class Engine;
class ComponentRegistry;
}  // namespace eng

namespace game {

// Scene build order: 0 start scene, 1 game scene, then the development scenes.
inline constexpr const char* kBuildList[] = {"Start", "Game", "AR", "Battle"};

void RegisterGame(eng::Engine& engine);

// One per folder, so each concern registers its own components.
void RegisterDataComponents(eng::ComponentRegistry& registry);
void RegisterFlowComponents(eng::ComponentRegistry& registry);
void RegisterBattleComponents(eng::ComponentRegistry& registry);
void RegisterUiComponents(eng::ComponentRegistry& registry);
void RegisterAdsComponents(eng::ComponentRegistry& registry);
void RegisterTuningComponents(eng::ComponentRegistry& registry);

}  // namespace game
