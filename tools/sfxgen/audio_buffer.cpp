/*
 * Mixes mono voices into a stereo float buffer and scales the result to a chosen peak. Both mix
 * functions add to what the buffer already holds and share one pan curve, so voices can be layered
 * call by call. Normalizing takes a single peak over both channels and applies one factor to both,
 * which keeps the stereo balance.
 */
#include "sfxgen/audio_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {
namespace {

struct PanGains {
    float left;
    float right;
};

// Maps pan to an angle from 0 to pi/2, so the squared gains always add up to 2. Pan 0 gives 1 and
// 1; pan -1 gives about 1.414 and 0.
PanGains PanToGains(float pan) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // Centre stays at unity so pan only moves a voice, never changes the mix balance.
    return {std::cos(angle) * std::numbers::sqrt2_v<float>,
            std::sin(angle) * std::numbers::sqrt2_v<float>};
}

}  // namespace

void MixAt(StereoBuffer& out, std::size_t startFrame, std::span<const float> mono, float gain,
           float pan) {
    // Also keeps the unsigned subtraction below from wrapping round.
    if (startFrame >= out.frames()) return;
    const PanGains g = PanToGains(pan);
    const std::size_t n = std::min(mono.size(), out.frames() - startFrame);
    for (std::size_t i = 0; i < n; ++i) {
        out.left[startFrame + i] += mono[i] * gain * g.left;
        out.right[startFrame + i] += mono[i] * gain * g.right;
    }
}

void MixWrapped(StereoBuffer& out, std::size_t startFrame, std::span<const float> mono, float gain,
                float pan) {
    const std::size_t frames = out.frames();
    if (frames == 0) return;
    const PanGains g = PanToGains(pan);
    // With 10 frames, start 23 lands on frame 3. A voice longer than the buffer goes round again
    // and adds onto itself.
    std::size_t at = startFrame % frames;
    for (float s : mono) {
        out.left[at] += s * gain * g.left;
        out.right[at] += s * gain * g.right;
        if (++at == frames) at = 0;
    }
}

StereoBuffer FromMono(std::span<const float> mono) {
    StereoBuffer out;
    out.left.assign(mono.begin(), mono.end());
    out.right = out.left;
    return out;
}

float PeakAbs(const StereoBuffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer.left) peak = std::max(peak, std::abs(s));
    for (float s : buffer.right) peak = std::max(peak, std::abs(s));
    return peak;
}

void NormalizePeak(StereoBuffer& buffer, float targetDbfs) {
    const float peak = PeakAbs(buffer);
    if (peak <= 0.0f) return;
    // Decibels to a linear factor: -3 gives about 0.708, so a peak of 0.5 is scaled by 1.416.
    const float scale = std::pow(10.0f, targetDbfs / 20.0f) / peak;
    for (float& s : buffer.left) s *= scale;
    for (float& s : buffer.right) s *= scale;
}

}  // namespace sfxgen
