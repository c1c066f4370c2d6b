#pragma once

#include "sfxgen/audio_buffer.h"

namespace sfxgen {

// Effects peak near the top, but never touch full scale.
inline constexpr float kEffectPeakDbfs = -3.0f;

// Two tops colliding: a bright inharmonic clack over a low thump, about a quarter second.
StereoBuffer HitClack();
// A soft, rounded pop for taps on buttons, well under a tenth of a second.
StereoBuffer ButtonPop();

}  // namespace sfxgen
