#pragma once

#include <string>

namespace eng {

// A sound clip whose file comes after the start (a page fetches it in the background).
// `length` (seconds), when known ahead, is what the clip reports until it lands, so that
// what lives as long as the sound lives as long either way.
struct LateClip {
    std::string path;  // asset path, e.g. "Audio/battle"
    float length = 0;
};

}  // namespace eng
