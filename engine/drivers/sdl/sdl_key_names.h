// The engine's key names for SDL key codes: "a".."z", "0".."9", "space", "enter", "backspace",
// "delete", "left", "right", "up", "down", "home", "end", "escape", "tab", "f1".."f12",
// "shift", "ctrl", "alt"; other keys by SDL's own name in lower case.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Empty for a key with no usable name.
std::string SdlKeyName(int32_t sdlKeycode);

}  // namespace eng
