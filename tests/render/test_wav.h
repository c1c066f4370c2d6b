// Writes a small PCM WAV file (a sine tone) for audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace rt {

// Gives back false when the file could not be opened; an ofstream creates no directories, so the
// folder must already exist.
inline bool WriteToneWav(const std::string& path, float seconds, int rate = 22050) {
    // The fraction of a sample is dropped: 0.5 s at the default rate gives 11025 samples.
    auto samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(static_cast<float>(i) * 0.06f));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = samples * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Byte rate: one channel of 2-byte samples, so 22050 gives 44100.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return static_cast<bool>(out);
}

}  // namespace rt
