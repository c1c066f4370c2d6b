/*
 * Scales a step along z by the frame time, so the pace does not depend on the frame rate.
 */
#include "game/battle/speed_move.h"

#include "engine/runtime/engine.h"
#include "game/battle/update_order.h"

namespace game {

void SpeedMove::Update() {
    transform().Translate({0, 0, engine().time().deltaTime});
}

int SpeedMove::updateOrder() const {
    return update_order::kMotion;
}

}  // namespace game
