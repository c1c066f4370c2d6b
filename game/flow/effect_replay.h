// Replaying an effect object: an effect is several emitters and animated pieces, and a replay
// must restart all of them, not only the first one found.
#pragma once

#include "engine/core/object.h"

namespace game {

// Every particle system below `effect` (itself included, inactive ones too) plays from the
// start of its cycle, and every animation restarts.
void PlayFromStart(const eng::Obj& effect);

}  // namespace game
