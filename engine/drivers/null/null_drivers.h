// The headless set of backends: no window, GPU or sound device; each records what was asked.
#pragma once

#include "engine/runtime/engine.h"

namespace eng {

// render: false leaves the renderer without a device (nothing is drawn at all).
Drivers MakeNullDrivers(bool render = true, int width = 1080, int height = 1920);

}  // namespace eng
