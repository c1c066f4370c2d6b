/*
 * Builds two looping songs as lists of timed notes and renders them to stereo. Each song parses
 * its chord string first, because the number of chords sets the number of bars and the chord roots
 * drive the pad, bass and arpeggio. The melody comes from text through ParseNotes, and the drums
 * come from step patterns through AddGrid. Bars are taken as four beats of four sixteenths
 * throughout, so beatsPerBar has to stay 4 here. The finished Song goes to RenderMusic, which
 * mixes it and then sets the peak level.
 */
#include "sfxgen/music.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sfxgen {
namespace {

struct Chord {
    int root = 0;  // pitch class, C = 0
    bool minor = false;
};

// Takes names split by any whitespace, so the double spaces in the chord strings merely group
// bars. A name must start with a capital A to G, which indexes the table directly, and a final m
// makes it minor: Am gives root 9 and minor true. Sharps and flats are not read.
std::vector<Chord> ParseChords(std::string_view text) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Chord> chords;
    std::istringstream in{std::string(text)};
    std::string name;
    while (in >> name) {
        chords.push_back({.root = kSemitone[name[0] - 'A'], .minor = name.back() == 'm'});
    }
    return chords;
}

// The lowest note of pitch class pc at or above floor.
int PitchAbove(int pc, int floor) {
    // C++ % keeps the sign of the left operand, so 12 is added before the second % to bring the
    // offset into 0 to 11. For pc 0 and floor 55, -55 % 12 is -7, the offset is 5 and the result
    // is 60. A pc of 12 or more works too.
    return floor + ((pc - floor) % 12 + 12) % 12;
}

// A drum pattern of any whole number of sixteenths, repeated over the given bars.
// X accent, x normal, o ghost, O open (held long, for the hi-hat), '.' rest.
void AddGrid(Track& track, std::string_view pattern, int fromBar, int toBar) {
    const auto steps = static_cast<int>(pattern.size());
    // The step is counted from the top of the song, not from fromBar, so a pattern longer than a
    // bar keeps its phase whichever bar it starts in.
    for (int s = fromBar * 16; s < toBar * 16; ++s) {
        const char c = pattern[static_cast<std::size_t>(s % steps)];
        if (c == '.') continue;
        const float velocity = c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'O' ? 0.7f : 0.45f;
        // An O lasts half a beat, 0.286 s at 105 BPM and 0.222 s at 135, past the 0.13 s at which
        // the hi-hat opens; the other hits last 0.1 beat, well below it.
        track.notes.push_back(
            {.beat = s / 4.0, .beats = c == 'O' ? 0.5 : 0.1, .midi = 60.0f, .velocity = velocity});
    }
}

// Holds one three-note chord per bar. Each tone is placed separately in 55 to 66, so chords come
// out in whichever inversion fits and the pad stays in one register: C gives 60, 64, 55 and F
// gives 65, 57, 60.
Track PadTrack(const std::vector<Chord>& chords, float gain) {
    Track pad{.instrument = WarmPad, .notes = {}, .gain = gain, .pan = -0.15f};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        for (int interval : {0, c.minor ? 3 : 4, 7}) {
            pad.notes.push_back({.beat = 4.0 * static_cast<double>(bar),
                                 .beats = 3.8,
                                 .midi = static_cast<float>(PitchAbove(c.root + interval, 55)),
                                 .velocity = 0.8f});
        }
    }
    return pad;
}

// Sixteen chords make sixteen bars. The melody below has to fill the same number, since the loop
// length is taken from the chords alone.
constexpr std::string_view kHomeChords = "C G Am F  C G F G  Am F C G  F G C G";

constexpr std::string_view kHomeMelody =
    "E5/4 G5/2 A5/2 G5/4 E5/4 | D5/4 G4/2 A4/2 D5/6 r/2 | C5/2 D5/2 E5/4 A5/4 G5/2 E5/2 |"
    "A4/4 C5/4 D5/8 | E5/4 G5/2 A5/2 C6/4 A5/4 | G5/4 D5/4 G5/2 A5/2 G5/4 |"
    "A5/2 G5/2 E5/2 D5/2 C5/4 A4/4 | D5/6 E5/2 D5/8 | A4/2 C5/2 E5/4 A5/4 G5/4 |"
    "A5/4 G5/2 E5/2 C5/8 | E5/2 G5/2 C6/4 A5/2 G5/2 E5/4 | D5/4 G5/4 D5/2 E5/2 D5/4 |"
    "C5/2 D5/2 A5/4 G5/2 A5/2 C6/4 | D6/4 C6/2 A5/2 G5/8 | E5/4 G5/4 A5/2 G5/2 E5/4 |"
    "D5/8 r/4 G4/2 A4/2 |";

constexpr std::string_view kBattleChords = "Am F C G  Am F G Em  F G Am C  F G Am G";

constexpr std::string_view kBattleMelody =
    "A4/2 C5/2 E5/2 A5/2 G5/2 E5/2 D5/2 E5/2 | C5/2 A4/2 C5/2 D5/2 E5/4 D5/2 C5/2 |"
    "E5/2 G5/2 E5/2 C5/2 G5/4 A5/2 G5/2 | D5/4 G5/4 D5/2 E5/2 G4/4 |"
    "A4/2 A4/2 C5/2 A4/2 E5/2 D5/2 C5/2 A4/2 | C5/2 C5/2 D5/2 C5/2 A5/4 G5/4 |"
    "G5/2 D5/2 G5/2 A5/2 G5/2 E5/2 D5/4 | E5/6 D5/2 E5/4 G5/4 |"
    "A5/4 C6/4 A5/2 G5/2 E5/4 | D5/2 E5/2 G5/4 D6/4 C6/4 |"
    "A5/4 E5/2 A5/2 C6/2 A5/2 E5/4 | G5/2 E5/2 C5/2 E5/2 G5/4 A5/4 |"
    "C6/2 A5/2 G5/2 A5/2 C6/4 D6/4 | D6/2 C6/2 A5/2 G5/2 D5/4 G5/4 |"
    "A5/6 G5/2 E5/4 D5/2 C5/2 | D5/4 E5/4 G5/2 E5/2 D5/2 G4/2 |";

}  // namespace

Song HomeSong() {
    const std::vector<Chord> chords = ParseChords(kHomeChords);
    Song song{
        .bpm = 105.0, .beatsPerBar = 4, .bars = static_cast<int>(chords.size()), .tracks = {}};

    song.tracks.push_back({.instrument = BellLead,
                           .notes = ParseNotes(kHomeMelody),
                           .gain = 0.5f,
                           .pan = 0.15f,
                           .echoBeats = 0.75,
                           .echoGain = 0.35f,
                           .echoes = 2});
    song.tracks.push_back(PadTrack(chords, 0.2f));

    // Root, a push on the and-of-two, then the fifth: a lazy bounce under the tune.
    Track bass{.instrument = SoftBass, .notes = {}, .gain = 0.55f};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double at = 4.0 * static_cast<double>(bar);
        const auto root = static_cast<float>(PitchAbove(chords[bar].root, 36));
        bass.notes.push_back({.beat = at, .beats = 1.4, .midi = root, .velocity = 1.0f});
        bass.notes.push_back({.beat = at + 1.5, .beats = 0.4, .midi = root, .velocity = 0.7f});
        bass.notes.push_back({.beat = at + 2.0, .beats = 1.4, .midi = root + 7, .velocity = 0.9f});
        bass.notes.push_back({.beat = at + 3.5, .beats = 0.4, .midi = root + 12, .velocity = 0.6f});
    }
    song.tracks.push_back(std::move(bass));

    Track kick{.instrument = Kick, .notes = {}, .gain = 0.6f};
    AddGrid(kick, "X.......x.x.....", 0, song.bars);
    song.tracks.push_back(std::move(kick));

    Track snare{.instrument = Snare, .notes = {}, .gain = 0.22f, .pan = -0.05f};
    AddGrid(snare, "....x.......x...", 0, song.bars - 1);
    AddGrid(snare, "....x.......x.oo", song.bars - 1, song.bars);
    song.tracks.push_back(std::move(snare));

    Track hat{.instrument = HiHat, .notes = {}, .gain = 0.14f, .pan = 0.3f};
    AddGrid(hat, "o.x.o.x.o.x.o.x.", 0, song.bars);
    song.tracks.push_back(std::move(hat));
    return song;
}

Song BattleSong() {
    const std::vector<Chord> chords = ParseChords(kBattleChords);
    Song song{
        .bpm = 135.0, .beatsPerBar = 4, .bars = static_cast<int>(chords.size()), .tracks = {}};

    song.tracks.push_back({.instrument = SynthLead,
                           .notes = ParseNotes(kBattleMelody),
                           .gain = 0.3f,
                           .pan = 0.1f,
                           .echoBeats = 0.75,
                           .echoGain = 0.3f,
                           .echoes = 2});
    song.tracks.push_back(PadTrack(chords, 0.1f));

    Track arp{.instrument = Pluck, .notes = {}, .gain = 0.15f, .pan = -0.35f};
    Track bass{.instrument = DriveBass, .notes = {}, .gain = 0.42f};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& c = chords[bar];
        const double at = 4.0 * static_cast<double>(bar);
        const int root = PitchAbove(c.root, 57);
        // For Am the tones are 57, 60, 64 and 69, and kOrder climbs through them, then turns back:
        // 57 60 64 69 64 60 64 69, twice a bar.
        const int tones[] = {root, root + (c.minor ? 3 : 4), root + 7, root + 12};
        static constexpr int kOrder[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int s = 0; s < 16; ++s) {
            arp.notes.push_back({.beat = at + s / 4.0,
                                 .beats = 0.2,
                                 .midi = static_cast<float>(tones[kOrder[s % 8]]),
                                 .velocity = s % 4 == 0 ? 0.9f : 0.6f});
        }
        // Driving eighths with an octave kick on the off-beat of two and four.
        const auto low = static_cast<float>(PitchAbove(c.root, 33));
        for (int e = 0; e < 8; ++e) {
            const bool up = e == 3 || e == 7;
            bass.notes.push_back({.beat = at + e * 0.5,
                                  .beats = 0.4,
                                  .midi = up ? low + 12 : low,
                                  .velocity = e % 2 == 0 ? 1.0f : 0.75f});
        }
    }
    song.tracks.push_back(std::move(arp));
    song.tracks.push_back(std::move(bass));

    Track kick{.instrument = Kick, .notes = {}, .gain = 0.6f};
    // Sixty-four steps span four bars, so the extra hit near the end comes once every four bars.
    AddGrid(kick, "X...X...X...X...X...X...X...X...X...X...X...X...X...X...X...X.x.", 0, song.bars);
    song.tracks.push_back(std::move(kick));

    Track snare{.instrument = Snare, .notes = {}, .gain = 0.3f, .pan = -0.05f};
    for (int bar = 0; bar < song.bars; ++bar) {
        const bool fill = bar % 8 == 7;
        AddGrid(snare, fill ? "....X.......xoxX" : "....X.......X...", bar, bar + 1);
    }
    song.tracks.push_back(std::move(snare));

    Track hat{.instrument = HiHat, .notes = {}, .gain = 0.13f, .pan = 0.3f};
    AddGrid(hat, "xoOoxoOoxoOoxoOo", 0, song.bars);
    song.tracks.push_back(std::move(hat));
    return song;
}

StereoBuffer RenderMusic(const Song& song) {
    // Normalizing comes after the mix because RenderLoop leaves the level at the plain sum of the
    // voices; track gains therefore set the balance between parts.
    StereoBuffer out = RenderLoop(song);
    NormalizePeak(out, kMusicPeakDbfs);
    return out;
}

}  // namespace sfxgen
