/*
 * Makes the three developer components of this folder known to the registry, each under its class
 * name as a string.
 */
#include "engine/assets/registry.h"
#include "game/registry.h"
#include "game/tuning/test.h"
#include "game/tuning/test_apply.h"
#include "game/tuning/test_apply_scene_player.h"

namespace game {

void RegisterTuningComponents(eng::ComponentRegistry& registry) {
    registry.Register<Test>("Test");
    registry.Register<TestApply>("TestApply");
    registry.Register<TestApplyScenePlayer>("TestApplyScenePlayer");
}

}  // namespace game
