/*
 * Supplies the per-sample building blocks for voices: pitch conversion, oscillators, envelopes, a
 * filter, noise and edge fades. A Phasor yields a phase and keeps its step; both go into the saw
 * and square functions, where PolyBlep uses the step to smooth the samples next to each jump.
 */
#include "sfxgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Residual that cancels the step of a naive wave at a discontinuity one sample either side.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

float Phasor::Next(float hz) {
    const float current = phase_;
    step_ = hz / kSampleRate;
    phase_ += step_;
    phase_ -= std::floor(phase_);
    return current;
}

float SineWave(float phase) {
    return std::sin(kTwoPi * phase);
}

float TriangleWave(float phase) {
    return 1.0f - 4.0f * std::abs(phase - 0.5f);
}

float SawWave(float phase, float step) {
    return 2.0f * phase - 1.0f - PolyBlep(phase, step);
}

float SquareWave(float phase, float step) {
    float value = phase < 0.5f ? 1.0f : -1.0f;
    value += PolyBlep(phase, step);
    float shifted = phase + 0.5f;
    shifted -= std::floor(shifted);
    // The falling edge sits at phase 0.5, so shifting by half a cycle moves it to 0, where
    // PolyBlep looks.
    value -= PolyBlep(shifted, step);
    return value;
}

float Adsr::At(double t, double held) const {
    auto gated = [this](double u) {
        if (u < attack) return static_cast<float>(u / attack);
        return sustain + (1.0f - sustain) * Decay(u - attack, decay);
    };
    if (t < 0.0) return 0.0f;
    if (t < held) return gated(t);
    if (release <= 0.0f) return 0.0f;
    const double x = (t - held) / release;
    if (x >= 1.0) return 0.0f;
    const float fall = static_cast<float>(1.0 - x);
    // The release starts from the level reached at held, so a note let go halfway through its
    // attack falls from 0.5 without a jump.
    return gated(held) * fall * fall;
}

// Single precision: it runs for every sample of every voice, and float is plenty for a gain.
float Decay(double t, double tau) {
    return std::exp(static_cast<float>(-t / tau));
}

void OnePoleLowPass::SetCutoff(float cutoffHz) {
    const float limited = std::clamp(cutoffHz, 1.0f, 0.49f * kSampleRate);
    a_ = 1.0f - std::exp(-kTwoPi * limited / kSampleRate);
}

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2 before the
    // shift to [-1, 1).
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

void FadeEdges(std::span<float> samples, int fadeInFrames, int fadeOutFrames) {
    const auto n = static_cast<int>(samples.size());
    const int in = std::min(fadeInFrames, n);
    // An empty span makes in and out 0, so neither loop divides by zero.
    for (int i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    const int out = std::min(fadeOutFrames, n);
    for (int i = 0; i < out; ++i) {
        samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

}  // namespace sfxgen
