/*
 * Enters the battle's component types in the engine's registry, each under a string equal to its
 * class name. The strings do not follow the code: renaming a class leaves its registered name as
 * it was, and data that uses the name keeps matching until the string changes too.
 */
#include "engine/assets/registry.h"
#include "game/battle/camera_manage.h"
#include "game/battle/input_manager.h"
#include "game/battle/move_enemy.h"
#include "game/battle/player_coller_tag.h"
#include "game/battle/player_collision.h"
#include "game/battle/rotate_vector3.h"
#include "game/battle/speed_move.h"
#include "game/battle/test_size.h"
#include "game/battle/testlook.h"
#include "game/registry.h"

namespace game {

void RegisterBattleComponents(eng::ComponentRegistry& registry) {
    registry.Register<InputManager>("InputManager");
    registry.Register<PlayerCollerTag>("PlayerCollerTag");
    registry.Register<MoveEnemy>("MoveEnemy");
    registry.Register<CameraManage>("CameraManage");
    registry.Register<TestSize>("TestSize");
    registry.Register<RotateVector3>("RotateVector3");
    registry.Register<SpeedMove>("SpeedMove");
    registry.Register<Testlook>("Testlook");
    registry.Register<PlayerCollision>("PlayerCollision");
}

}  // namespace game
