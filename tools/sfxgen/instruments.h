#pragma once

#include <cstdint>
#include <vector>

namespace sfxgen {

struct VoiceParams {
    float midi = 60.0f;
    double heldSeconds = 0.25;
    float velocity = 1.0f;
    std::uint32_t seed = 1;  // only the noisy voices use it
};

// A voice renders one note, tail included, as mono at kSampleRate, starting and ending at zero.
using Instrument = std::vector<float> (*)(const VoiceParams&);

std::vector<float> BellLead(const VoiceParams& p);
std::vector<float> SynthLead(const VoiceParams& p);
std::vector<float> SoftBass(const VoiceParams& p);
std::vector<float> DriveBass(const VoiceParams& p);
std::vector<float> WarmPad(const VoiceParams& p);
std::vector<float> Pluck(const VoiceParams& p);

// Drums ignore the pitch.
std::vector<float> Kick(const VoiceParams& p);
std::vector<float> Snare(const VoiceParams& p);
// Held longer than 0.13 s it rings open.
std::vector<float> HiHat(const VoiceParams& p);

}  // namespace sfxgen
