// The game in a browser page: the page's animation frames drive the session one frame at a
// time, and a few calls let the page talk to the game (fonts, queries for its tests).
#pragma once

#include <memory>

#include "apps/tuoluo/options.h"

namespace eng {
class Prefs;
}

namespace app {

// Starts the run. Self-running modes (autoplay, headless) play to the end before returning;
// a windowed run hands its frames to the browser and returns at once.
// `prefs`: the store when the command line already opened it (to set values), else null.
int RunInBrowser(const Options& given, std::unique_ptr<eng::Prefs> prefs = nullptr);

}  // namespace app
