#include "game/registry.h"

#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/render/render_components.h"
#include "engine/runtime/engine.h"

namespace game {

void RegisterGame(eng::Engine& engine) {
    // The UI toolkit's static calls (GRoot::inst(), UIPackage::…) go to the game's engine.
    engine.services().Bind();
    eng::ComponentRegistry& registry = engine.registry();
    RegisterDataComponents(registry);
    RegisterFlowComponents(registry);
    RegisterBattleComponents(registry);
    RegisterUiComponents(registry);
    RegisterAdsComponents(registry);
    RegisterTuningComponents(registry);
    engine.scenes().SetBuildList(
        std::vector<std::string>(std::begin(kBuildList), std::end(kBuildList)));
}

}  // namespace game
