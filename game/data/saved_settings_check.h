// Every saved value the game reads is checked on its own at start-up. One of the wrong type,
// out of range or without meaning (an unknown or unowned top, a missing arena, negative gold,
// a level below 1, a name over the limit) falls back to its default or the nearest sound
// value, with one line naming the key and the value; the rest of the save is kept.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace game {

// Runs after the configuration tables are loaded and the first-run defaults written.
void CheckSavedSettings(eng::Engine& engine);

// Why `name` cannot be saved as the player's name as it is; empty when it can.
std::string PlayerNameProblem(std::string_view name);

// a + b for saved counters: stops at the int range instead of wrapping.
int SaturatingAdd(int a, int b);

}  // namespace game
