/*
 * Renders one note or drum hit per call into a new mono buffer. Pitched voices set up oscillators
 * and filters, then give RenderTone a lambda that yields one raw sample; RenderTone applies the
 * envelope and velocity. Drums run their own loops with built-in lengths and pitches, and only
 * HiHat looks at the held time. Oscillator and filter state lives in the call, so notes do not
 * affect each other, but samples must be generated once each and in order.
 */
#include "sfxgen/instruments.h"

#include <cmath>

#include "sfxgen/synth.h"

namespace sfxgen {
namespace {

// About 0.7 ms at 44100 Hz.
constexpr int kEdgeFrames = 32;

// Runs a per-sample generator for the envelope's whole length, tail included.
template <typename Generator>
std::vector<float> RenderTone(const Adsr& env, const VoiceParams& p, Generator&& generate) {
    const int frames = SecondsToFrames(env.Length(p.heldSeconds));
    std::vector<float> out(static_cast<std::size_t>(frames));
    // The generators keep phase and filter state, so each sample is asked for exactly once, in
    // rising time.
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = generate(t) * env.At(t, p.heldSeconds) * p.velocity;
    }
    // The envelope's attack shapes the start, so only the end gets a fade.
    FadeEdges(out, 0, kEdgeFrames);
    return out;
}

float Detune(float hz, float cents) {
    // 1200 cents make an octave, so 8 cents turn 440 Hz into about 442 Hz.
    return hz * std::exp2(cents / 1200.0f);
}

}  // namespace

std::vector<float> BellLead(const VoiceParams& p) {
    const Adsr env{.attack = 0.006f, .decay = 0.35f, .sustain = 0.3f, .release = 0.18f};
    const float hz = MidiToHz(p.midi);
    Phasor carrier;
    Phasor modulator;
    Phasor shimmer(0.25f);
    return RenderTone(env, p, [&](double t) {
        // The bright strike fades to an almost pure tone, like a soft mallet.
        const float index = 0.35f + 1.4f * Decay(t, 0.09);
        // Phase modulation at the note's own pitch. The index is in radians while phases count
        // whole cycles, hence the division: 1.4 becomes about 0.22 of a cycle.
        const float mod = index * SineWave(modulator.Next(hz)) / 6.2831853f;
        float phase = carrier.Next(hz) + mod;
        // The modulation can push the phase below zero, which floor wraps correctly: -0.1 becomes
        // 0.9.
        phase -= std::floor(phase);
        // The shimmer sits 3 cents above the octave, so it drifts slowly against the carrier's
        // second harmonic: 881.5 against 880 Hz for a 440 Hz note.
        return 0.85f * SineWave(phase) + 0.12f * SineWave(shimmer.Next(Detune(2.0f * hz, 3.0f)));
    });
}

std::vector<float> SynthLead(const VoiceParams& p) {
    const Adsr env{.attack = 0.004f, .decay = 0.12f, .sustain = 0.55f, .release = 0.08f};
    const float hz = MidiToHz(p.midi);
    Phasor a;
    Phasor b(0.37f);
    Phasor sub;
    OnePoleLowPass lp1(2000.0f);
    OnePoleLowPass lp2(2000.0f);
    return RenderTone(env, p, [&](double t) {
        const float cutoff = 1100.0f + 2400.0f * Decay(t, 0.09);
        // Set before the sample is processed, so the 2000 Hz given at construction is never heard.
        // Two equal one-pole filters in series cut the highs more steeply than one.
        lp1.SetCutoff(cutoff);
        lp2.SetCutoff(cutoff);
        const float pa = a.Next(hz);
        // step() is read after Next, so that it goes with the phase just returned.
        const float sa = SawWave(pa, a.step());
        // 8 cents sharp of the saw, which beats about twice a second at 440 Hz and thickens the
        // tone.
        const float pb = b.Next(Detune(hz, 8.0f));
        const float sq = SquareWave(pb, b.step());
        const float x = 0.45f * sa + 0.3f * sq + 0.35f * SineWave(sub.Next(hz * 0.5f));
        return lp2.Process(lp1.Process(x));
    });
}

std::vector<float> SoftBass(const VoiceParams& p) {
    const Adsr env{.attack = 0.008f, .decay = 0.25f, .sustain = 0.55f, .release = 0.09f};
    const float hz = MidiToHz(p.midi);
    Phasor osc;
    return RenderTone(env, p, [&](double) {
        const float ph = osc.Next(hz);
        // A little second and third harmonic so the bass still reads on small speakers.
        float ph2 = 2.0f * ph;
        ph2 -= std::floor(ph2);
        // The third harmonic from the same phase: 0.7 becomes 2.1, then 0.1. Sharing one phasor
        // keeps all three locked together.
        float ph3 = 3.0f * ph;
        ph3 -= std::floor(ph3);
        return SineWave(ph) + 0.3f * SineWave(ph2) + 0.08f * SineWave(ph3);
    });
}

std::vector<float> DriveBass(const VoiceParams& p) {
    const Adsr env{.attack = 0.003f, .decay = 0.1f, .sustain = 0.6f, .release = 0.05f};
    const float hz = MidiToHz(p.midi);
    Phasor saw;
    Phasor sub;
    OnePoleLowPass lp1(800.0f);
    OnePoleLowPass lp2(800.0f);
    return RenderTone(env, p, [&](double t) {
        const float cutoff = 320.0f + 1000.0f * Decay(t, 0.05);
        lp1.SetCutoff(cutoff);
        lp2.SetCutoff(cutoff);
        const float ps = saw.Next(hz);
        const float body = lp2.Process(lp1.Process(SawWave(ps, saw.step())));
        // The sine runs at the note's own pitch and skips the filters, so the fundamental stays
        // firm while the cutoff falls towards 320 Hz.
        return 0.8f * body + 0.6f * SineWave(sub.Next(hz));
    });
}

std::vector<float> WarmPad(const VoiceParams& p) {
    const Adsr env{.attack = 0.3f, .decay = 0.8f, .sustain = 0.8f, .release = 0.6f};
    const float hz = MidiToHz(p.midi);
    Phasor a;
    Phasor b(0.5f);
    OnePoleLowPass lp(1300.0f);
    return RenderTone(env, p, [&](double) {
        const float x =
            TriangleWave(a.Next(Detune(hz, -5.0f))) + TriangleWave(b.Next(Detune(hz, 5.0f)));
        // Halved because two triangles are summed. They lie 10 cents apart, which gives a slow
        // beat of about 2.5 Hz at 440 Hz.
        return 0.5f * lp.Process(x);
    });
}

std::vector<float> Pluck(const VoiceParams& p) {
    // With no sustain the note dies away in its decay, however long it is held.
    const Adsr env{.attack = 0.002f, .decay = 0.09f, .sustain = 0.0f, .release = 0.05f};
    const float hz = MidiToHz(p.midi);
    Phasor osc;
    OnePoleLowPass lp(2500.0f);
    return RenderTone(env, p, [&](double t) {
        lp.SetCutoff(700.0f + 2800.0f * Decay(t, 0.04));
        const float ph = osc.Next(hz);
        // Both waves use one phase, so their mix keeps a constant shape apart from the filter.
        return lp.Process(0.7f * TriangleWave(ph) + 0.3f * SquareWave(ph, osc.step()));
    });
}

std::vector<float> Kick(const VoiceParams& p) {
    // Fixed length: neither the held time nor the note number changes a kick.
    const int frames = SecondsToFrames(0.32);
    std::vector<float> out(static_cast<std::size_t>(frames));
    Phasor osc;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The fast pitch drop is the punch; the settled low sine is the body.
        const float hz = 48.0f + 115.0f * Decay(t, 0.03);
        // The loudness has the longer tau, 0.11 against 0.03, so the low body outlasts the pitch
        // drop.
        out[i] = SineWave(osc.Next(hz)) * Decay(t, 0.11) * p.velocity;
    }
    FadeEdges(out, SecondsToFrames(0.0015), 256);
    return out;
}

std::vector<float> Snare(const VoiceParams& p) {
    const int frames = SecondsToFrames(0.24);
    std::vector<float> out(static_cast<std::size_t>(frames));
    Noise noise(p.seed);
    OnePoleHighPass hp(1200.0f);
    OnePoleLowPass lp(6500.0f);
    Phasor body;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Noise kept roughly between 1200 and 6500 Hz; it fades a little more slowly than the tone
        // below, so the hit ends in hiss.
        const float hiss = lp.Process(hp.Process(noise.Next())) * Decay(t, 0.07);
        const float tone = SineWave(body.Next(180.0f + 40.0f * Decay(t, 0.02))) * Decay(t, 0.05);
        out[i] = (0.9f * hiss + 0.55f * tone) * p.velocity;
    }
    FadeEdges(out, SecondsToFrames(0.001), 256);
    return out;
}

std::vector<float> HiHat(const VoiceParams& p) {
    // The held time picks the sound: at 120 beats per minute an eighth note (0.25 s) is open and a
    // sixteenth (0.125 s) is closed.
    const bool open = p.heldSeconds > 0.13;
    const double tau = open ? 0.1 : 0.022;
    // The length follows the decay: 0.6 s when open, 0.132 s when closed.
    const int frames = SecondsToFrames(tau * 6.0);
    std::vector<float> out(static_cast<std::size_t>(frames));
    Noise noise(p.seed);
    OnePoleHighPass hp1(6500.0f);
    OnePoleHighPass hp2(6500.0f);
    OnePoleLowPass lp(12000.0f);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Two high-pass stages in a row remove more of the low noise than one would, leaving a
        // thin, bright sound.
        out[i] = lp.Process(hp2.Process(hp1.Process(noise.Next()))) * Decay(t, tau) * p.velocity;
    }
    FadeEdges(out, SecondsToFrames(0.0008), 128);
    return out;
}

}  // namespace sfxgen
