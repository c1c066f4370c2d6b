// The state of one ad unit component.
#pragma once

namespace game {

enum class AdvState { NoLoad = 0, Loading = 1, Playing = 2, Loaded = 3 };

}  // namespace game
