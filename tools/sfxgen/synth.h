#pragma once

#include <cstdint>
#include <span>

#include "sfxgen/audio_buffer.h"

namespace sfxgen {

float MidiToHz(float midi);

// Phase in cycles, [0, 1). Frequency may change every sample for glides and vibrato.
class Phasor {
public:
    explicit Phasor(float startPhase = 0.0f) : phase_(startPhase) {}
    float Next(float hz);
    // Phase step of the last Next(), needed by the band-limited waves.
    float step() const { return step_; }

private:
    float phase_;
    float step_ = 0.0f;
};

float SineWave(float phase);
float TriangleWave(float phase);
// PolyBLEP corrected so bright notes do not alias into a hiss.
float SawWave(float phase, float step);
float SquareWave(float phase, float step);

struct Adsr {
    float attack = 0.005f;  // seconds, linear from silence
    float decay = 0.1f;     // seconds, time constant towards sustain
    float sustain = 0.7f;   // level
    float release = 0.1f;   // seconds, from wherever the note was let go to silence

    float At(double t, double held) const;
    double Length(double held) const { return held + release; }
};

// e^(-t/tau), the shape of anything struck.
float Decay(double t, double tau);

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(float cutoffHz) { SetCutoff(cutoffHz); }
    void SetCutoff(float cutoffHz);
    float Process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

class OnePoleHighPass {
public:
    explicit OnePoleHighPass(float cutoffHz) : low_(cutoffHz) {}
    void SetCutoff(float cutoffHz) { low_.SetCutoff(cutoffHz); }
    float Process(float x) { return x - low_.Process(x); }

private:
    OnePoleLowPass low_;
};

// xorshift32: the same seed gives the same hiss on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float Next();  // uniform in [-1, 1)

private:
    std::uint32_t state_;
};

// Short ramps at both ends so a sound starts and stops at exactly zero.
void FadeEdges(std::span<float> samples, int fadeInFrames, int fadeOutFrames);

inline int SecondsToFrames(double seconds) {
    return static_cast<int>(seconds * kSampleRate + 0.5);
}

}  // namespace sfxgen
