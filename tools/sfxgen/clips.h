#pragma once

#include <span>
#include <string_view>

#include "sfxgen/audio_buffer.h"

namespace sfxgen {

struct Clip {
    std::string_view name;  // what --only takes
    std::string_view path;  // relative to the assets folder
    StereoBuffer (*render)();
};

// Every clip the game ships; tools/CMakeLists.txt lists the same paths as build outputs.
std::span<const Clip> AllClips();

}  // namespace sfxgen
