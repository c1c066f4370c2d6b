// One run of the game: engine, drivers, game registration, loop and the review modes.
#pragma once

#include "apps/tuoluo/options.h"

namespace app {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
