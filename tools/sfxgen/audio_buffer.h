#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace sfxgen {

inline constexpr int kSampleRate = 44100;

// Float stereo at kSampleRate; everything is mixed in float and only quantized when written.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// pan in [-1, 1]; constant-power so a voice keeps its loudness as it moves.
void MixAt(StereoBuffer& out, std::size_t startFrame, std::span<const float> mono, float gain,
           float pan);

// Same, but whatever runs past the end continues from frame 0, so a loop's tails land in its
// head exactly as they would when the loop plays back to back.
void MixWrapped(StereoBuffer& out, std::size_t startFrame, std::span<const float> mono, float gain,
                float pan);

StereoBuffer FromMono(std::span<const float> mono);

float PeakAbs(const StereoBuffer& buffer);

// Scales so the loudest sample sits at targetDbfs; a silent buffer is left alone.
void NormalizePeak(StereoBuffer& buffer, float targetDbfs);

}  // namespace sfxgen
