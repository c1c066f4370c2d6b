/*
 * Turns melody text into timed notes and mixes a song into one loop-length stereo buffer.
 * ParseNotes walks the text while counting sixteenths, and throws through Reject at the first
 * token it cannot accept. RenderLoop renders each note once with its track's instrument, then
 * mixes that voice at its beat and again for each echo. Beats stay fractional until a position is
 * turned into a frame, so rounding errors do not add up along the loop.
 */
#include "sfxgen/sequencer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sfxgen {
namespace {

// Hashes the two indices FNV-style, so each render of a song gives a note the same seed.
// Reordering tracks or notes changes the seeds and with them the sound of noisy voices.
std::uint32_t VoiceSeed(std::size_t track, std::size_t note) {
    std::uint32_t h = 0x811C9DC5u;
    for (std::size_t v : {track, note}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0x01000193u;
    }
    return h;
}

[[noreturn]] void Reject(std::string_view token, const char* why) {
    throw std::invalid_argument("note '" + std::string(token) + "': " + why);
}

float ParsePitch(std::string_view token, std::string_view pitch) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.empty()) Reject(token, "missing pitch");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pitch[0])));
    if (letter < 'A' || letter > 'G') Reject(token, "pitch must be A-G or r");
    int semitone = kSemitone[letter - 'A'];
    std::size_t at = 1;
    if (at < pitch.size() && (pitch[at] == '#' || pitch[at] == 'b')) {
        semitone += pitch[at] == '#' ? 1 : -1;
        ++at;
    }
    int octave = 0;
    const auto [end, ec] = std::from_chars(pitch.data() + at, pitch.data() + pitch.size(), octave);
    if (ec != std::errc() || end != pitch.data() + pitch.size()) Reject(token, "bad octave");
    // Octaves count from C with C4 at 60: A4 is 12 * 5 + 9 = 69, and Cb4 is 59 because the
    // accidental shifts the semitone without touching the octave.
    return static_cast<float>(12 * (octave + 1) + semitone);
}

}  // namespace

double FramesPerBeat(const Song& song) {
    return 60.0 * kSampleRate / song.bpm;
}

std::size_t LoopFrames(const Song& song) {
    return static_cast<std::size_t>(
        std::llround(FramesPerBeat(song) * song.beatsPerBar * song.bars));
}

StereoBuffer RenderLoop(const Song& song) {
    StereoBuffer out(LoopFrames(song));
    const double framesPerBeat = FramesPerBeat(song);
    const double secondsPerBeat = 60.0 / song.bpm;
    auto frameAt = [&](double beat) {
        return static_cast<std::size_t>(std::llround(beat * framesPerBeat));
    };
    for (std::size_t ti = 0; ti < song.tracks.size(); ++ti) {
        const Track& track = song.tracks[ti];
        if (track.instrument == nullptr) continue;
        for (std::size_t ni = 0; ni < track.notes.size(); ++ni) {
            const Note& note = track.notes[ni];
            const std::vector<float> voice =
                track.instrument({.midi = note.midi,
                                  .heldSeconds = note.beats * secondsPerBeat,
                                  .velocity = note.velocity,
                                  .seed = VoiceSeed(ti, ni)});
            MixWrapped(out, frameAt(note.beat), voice, track.gain, track.pan);
            float gain = track.gain;
            float pan = track.pan;
            for (int e = 1; e <= track.echoes; ++e) {
                // The rendered voice is reused for echoes. With gain 0.5, pan 0.15 and echoGain
                // 0.35, the repeats have gain 0.175 at pan -0.15, then about 0.061 at 0.15.
                gain *= track.echoGain;
                pan = -pan;
                MixWrapped(out, frameAt(note.beat + e * track.echoBeats), voice, gain, pan);
            }
        }
    }
    return out;
}

std::vector<Note> ParseNotes(std::string_view text, int beatsPerBar) {
    std::vector<Note> notes;
    const int sixteenthsPerBar = beatsPerBar * 4;
    int position = 0;  // in sixteenths
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        // A bar line is a token of its own even when written against a note.
        std::size_t end = i + 1;
        // A4/2|C5/2 splits into three tokens here.
        if (text[i] != '|') {
            while (end < text.size() && text[end] != '|' &&
                   !std::isspace(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        }
        const std::string_view token = text.substr(i, end - i);
        i = end;
        if (token == "|") {
            // At four beats to the bar the position must be a multiple of 16 here, so a bar of 14
            // sixteenths is rejected at its closing line.
            if (position % sixteenthsPerBar != 0) Reject(token, "bar line inside a bar");
            continue;
        }
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos) Reject(token, "expected PITCH/LENGTH");
        int length = 0;
        const std::string_view lengthText = token.substr(slash + 1);
        const auto [lend, ec] =
            std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
        // from_chars stops at the first character it cannot use, so comparing lend with the end
        // also rejects text such as 4x.
        if (ec != std::errc() || lend != lengthText.data() + lengthText.size() || length <= 0) {
            Reject(token, "length must be a positive number of sixteenths");
        }
        const std::string_view pitch = token.substr(0, slash);
        if (pitch != "r") {
            notes.push_back({.beat = position / 4.0,
                             .beats = length / 4.0,
                             .midi = ParsePitch(token, pitch),
                             .velocity = 1.0f});
        }
        // Rests move the position too, though they add no note.
        position += length;
    }
    return notes;
}

}  // namespace sfxgen
