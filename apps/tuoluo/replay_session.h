// --replay: plays a recording back from a fresh temporary store seeded with the recorded
// settings (the player's own store is never opened) and checks every checkpoint.
#pragma once

#include "apps/tuoluo/options.h"

namespace app {

// Exit code: 0 every checkpoint matched, 1 a checkpoint differed, 2 the replay was refused.
int RunReplay(const Options& options);

}  // namespace app
