/*
 * Synthesizes two short effects sample by sample in mono, fades their edges, and passes them
 * through Finish, which copies the signal to both channels and normalizes it. The levels inside
 * the loops therefore set only the balance between layers, not the final loudness. Fading comes
 * before normalizing, so the peak is measured on the samples that are really kept.
 */
#include "sfxgen/effects.h"

#include <array>
#include <vector>

#include "sfxgen/synth.h"

namespace sfxgen {
namespace {

StereoBuffer Finish(std::vector<float>& mono) {
    StereoBuffer out = FromMono(mono);
    NormalizePeak(out, kEffectPeakDbfs);
    return out;
}

}  // namespace

StereoBuffer HitClack() {
    // Ratios of a struck plate rather than a string, which is what makes it read as metal.
    struct Partial {
        // Multiplies kClackHz: 1.593 puts the second partial at about 1991 Hz. The higher the
        // partial, the smaller its tau, so the ring darkens as it dies away.
        float ratio;
        float level;
        double tau;
    };
    static constexpr std::array<Partial, 5> kPartials{{{1.0f, 1.0f, 0.060},
                                                       {1.593f, 0.7f, 0.045},
                                                       {2.136f, 0.5f, 0.035},
                                                       {2.653f, 0.35f, 0.028},
                                                       {3.28f, 0.25f, 0.020}}};
    constexpr float kClackHz = 1250.0f;

    const int frames = SecondsToFrames(0.26);
    std::vector<float> mono(static_cast<std::size_t>(frames));
    Phasor thump;
    // One phasor per partial, because each runs at its own frequency and must keep its phase from
    // sample to sample.
    std::array<Phasor, kPartials.size()> partials;
    Noise noise(0xC1AC4u);
    OnePoleHighPass hissHigh(2000.0f);
    OnePoleLowPass hissLow(8000.0f);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch slides down towards 55 Hz with a shorter tau than the loudness, so it settles
        // while the thump can still be heard.
        const float low = SineWave(thump.Next(55.0f + 100.0f * Decay(t, 0.025))) * Decay(t, 0.07);
        float ring = 0.0f;
        for (std::size_t k = 0; k < kPartials.size(); ++k) {
            const Partial& p = kPartials[k];
            ring += p.level * SineWave(partials[k].Next(kClackHz * p.ratio)) * Decay(t, p.tau);
        }
        // Noise kept roughly between 2 and 8 kHz, with the shortest tau of the layers, so it only
        // marks the moment of impact.
        const float tick = hissLow.Process(hissHigh.Process(noise.Next())) * Decay(t, 0.004);
        mono[static_cast<std::size_t>(i)] = 0.9f * low + 0.3f * ring + 0.5f * tick;
    }
    FadeEdges(mono, SecondsToFrames(0.0005), SecondsToFrames(0.02));
    return Finish(mono);
}

StereoBuffer ButtonPop() {
    const int frames = SecondsToFrames(0.07);
    std::vector<float> mono(static_cast<std::size_t>(frames));
    Phasor osc;
    OnePoleLowPass soften(4000.0f);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A quick downward glide is what the ear hears as a pop rather than a beep.
        const float ph = osc.Next(420.0f + 900.0f * Decay(t, 0.006));
        // Doubling the phase gives the octave above, and dropping the whole part wraps it: 0.7
        // becomes 1.4, then 0.4. The cast can stand in for floor because the phase is not
        // negative.
        float ph2 = 2.0f * ph;
        ph2 -= static_cast<float>(static_cast<int>(ph2));
        const float tone = SineWave(ph) + 0.2f * SineWave(ph2);
        mono[static_cast<std::size_t>(i)] = soften.Process(tone) * Decay(t, 0.015);
    }
    FadeEdges(mono, SecondsToFrames(0.0015), SecondsToFrames(0.01));
    return Finish(mono);
}

}  // namespace sfxgen
