#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sfxgen/audio_buffer.h"

namespace sfxgen {

// Rounds and clamps to [-32767, 32767], so a clamped sample is symmetric and easy to spot.
std::int16_t ToPcm16(float sample);

// A complete RIFF/WAVE file: 16-bit PCM, two channels, kSampleRate.
std::vector<std::uint8_t> EncodeWav(const StereoBuffer& buffer);

// Writes through a temporary file and a rename, so an interrupted build never leaves a
// truncated clip that looks up to date. Creates missing parent folders.
bool WriteWav(const std::filesystem::path& path, const StereoBuffer& buffer, std::string* error);

}  // namespace sfxgen
