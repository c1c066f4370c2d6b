/*
 * Sets an engine up for the game: binds the data code to it, fills its component registry folder
 * by folder and gives it the scene list.
 */
#include "game/registry.h"

#include <string>
#include <vector>

#include "engine/render/render_components.h"
#include "engine/runtime/engine.h"
#include "game/data/data_engine.h"

namespace game {

void RegisterGame(eng::Engine& engine) {
    BindDataEngine(&engine);
    eng::ComponentRegistry& registry = engine.registry();
    RegisterDataComponents(registry);
    RegisterFlowComponents(registry);
    RegisterBattleComponents(registry);
    RegisterUiComponents(registry);
    RegisterAdsComponents(registry);
    RegisterTuningComponents(registry);
    // The order of kBuildList is kept, as it gives each scene its number.
    engine.scenes().SetBuildList(
        std::vector<std::string>(std::begin(kBuildList), std::end(kBuildList)));
}

}  // namespace game
