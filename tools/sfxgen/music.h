#pragma once

#include "sfxgen/audio_buffer.h"
#include "sfxgen/sequencer.h"

namespace sfxgen {

// Music sits well under the effects so hits always cut through.
inline constexpr float kMusicPeakDbfs = -12.0f;

// C major, 105 BPM: bell lead on the pentatonic scale over a soft bass and light kit.
Song HomeSong();
// A minor (same notes as the home loop), 135 BPM: eighth-note bass, arpeggio, busy hats.
Song BattleSong();

// The loop at its final level.
StereoBuffer RenderMusic(const Song& song);

}  // namespace sfxgen
