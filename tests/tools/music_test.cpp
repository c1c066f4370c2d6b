/*
 * Checks the synthesized music and effects as sample buffers in memory, before anything is written
 * to disk. The song tests run once per song and share a cached rendering, which they measure for
 * length, seam and loudness against the effects. A hand-built one-bar song then shows that a note
 * crossing the end of the loop wraps to its start. The last tests cover the effects' length and
 * silent ends, and the text notation that notes are parsed from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "sfxgen/effects.h"
#include "sfxgen/instruments.h"
#include "sfxgen/music.h"
#include "sfxgen/sequencer.h"

namespace sfxgen {
namespace {

// Largest sample-to-sample change in [from, to) of one channel.
float MaxStep(const std::vector<float>& x, std::size_t from, std::size_t to) {
    float m = 0;
    // Starting at from + 1 keeps the step into the window out of the measure; a window of fewer
    // than two samples gives 0.
    for (std::size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
    return m;
}

// The jump from the last sample back to the first, against how much the signal itself moves
// right beside the seam: a click is a step the music around it never makes.
void ExpectCleanSeam(const std::vector<float>& x, const char* what) {
    const std::size_t n = x.size();
    const std::size_t near = 256;
    // Keeps the two windows beside the seam from overlapping and n - near from wrapping below
    // zero. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_GT(n, 2 * near);
    const float seam = std::abs(x.front() - x.back());
    const float around = std::max(MaxStep(x, n - near, n), MaxStep(x, 0, near));
    EXPECT_LE(seam, around) << what << ": the loop clicks where it restarts";
}

struct SongCase {
    const char* name;
    Song (*make)();
};

// GoogleTest finds this by argument type and prints the song's name in failure messages instead of
// raw bytes.
void PrintTo(const SongCase& c, std::ostream* os) {
    *os << c.name;
}

// Each loop takes a while to render; the tests share one rendering per song.
const StereoBuffer& Rendered(const SongCase& c) {
    // Keyed by name, so two songs must not share one. Map entries stay where they are when others
    // are added, so references handed out earlier remain valid.
    static std::map<std::string, StereoBuffer> cache;
    auto it = cache.find(c.name);
    if (it == cache.end()) it = cache.emplace(c.name, RenderMusic(c.make())).first;
    return it->second;
}

class MusicLoop : public ::testing::TestWithParam<SongCase> {};

TEST_P(MusicLoop, LastsLongEnoughInWholeBarsAndRestartsWithoutAClick) {
    const Song song = GetParam().make();
    const StereoBuffer& clip = Rendered(GetParam());
    EXPECT_GE(clip.seconds(), 20.0);
    EXPECT_EQ(clip.frames(), LoopFrames(song));
    const double bars =
        static_cast<double>(clip.frames()) / (FramesPerBeat(song) * song.beatsPerBar);
    EXPECT_NEAR(bars, std::round(bars), 1e-6) << "a loop that ends mid-bar stumbles on repeat";
    ExpectCleanSeam(clip.left, "left");
    ExpectCleanSeam(clip.right, "right");
}

TEST_P(MusicLoop, SitsWellUnderTheEffects) {
    const StereoBuffer& music = Rendered(GetParam());
    const float musicPeak = PeakAbs(music);
    EXPECT_GT(musicPeak, 0.05f) << "silent music";
    // Twice the music's peak must still be below the effect's, which puts the music at least 6 dB
    // under it.
    EXPECT_LT(musicPeak * 2, PeakAbs(HitClack()));
    EXPECT_LT(musicPeak * 2, PeakAbs(ButtonPop()));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Songs, MusicLoop,
                         ::testing::Values(SongCase{"home", HomeSong},
                                           SongCase{"battle", BattleSong}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RenderLoop, ANoteRingingPastTheEndCarriesOnAtTheStart) {
    // One bar; a long bass note starts half a beat before the end.
    Song song{.bpm = 120, .beatsPerBar = 4, .bars = 1, .tracks = {}};
    // The note spans beats 3.5 to 4.5 of a 4-beat bar, so its last half beat belongs at beats 0 to
    // 0.5.
    song.tracks.push_back({.instrument = SoftBass,
                           .notes = {{.beat = 3.5, .beats = 1.0, .midi = 45, .velocity = 1}},
                           .gain = 1});
    const StereoBuffer loop = RenderLoop(song);
    // A quarter beat lies inside that wrapped half, and nothing else in the song sounds there.
    const std::size_t quarter = static_cast<std::size_t>(FramesPerBeat(song) * 0.25);
    float head = 0;
    for (std::size_t i = 0; i < quarter; ++i) head = std::max(head, std::abs(loop.left[i]));
    EXPECT_GT(head, 0.1f) << "the note's second half was dropped instead of wrapped";
    ExpectCleanSeam(loop.left, "held note");
}

TEST(SoundEffects, AreShortAndStartAndEndAtSilence) {
    struct Case {
        const char* name;
        StereoBuffer (*render)();
        double maxSeconds;
    };
    for (const Case& c : {Case{"hit", HitClack, 0.3}, Case{"button", ButtonPop, 0.1}}) {
        const StereoBuffer b = c.render();
        EXPECT_GT(b.frames(), 0u) << c.name;
        EXPECT_LT(b.seconds(), c.maxSeconds) << c.name;
        EXPECT_EQ(b.left.front(), 0.0f) << c.name;
        EXPECT_EQ(b.left.back(), 0.0f) << c.name;
        EXPECT_LT(PeakAbs(b), 1.0f) << c.name << " reaches full scale";
    }
}

TEST(ParseNotes, PlacesNotesAndRestsInSixteenths) {
    // The number after the slash counts sixteenths: /4 is one beat and /8 is two. The rest yields
    // no note but moves the time on, so A4 starts at 1 + 1 = 2 and C#5 at 2 + 2 = 4.
    const std::vector<Note> notes = ParseNotes("C4/4 r/4 A4/8 | C#5/16 |");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 0.0);
    EXPECT_FLOAT_EQ(notes[0].midi, 60.0f);
    EXPECT_DOUBLE_EQ(notes[1].beat, 2.0);
    EXPECT_DOUBLE_EQ(notes[1].beats, 2.0);
    EXPECT_FLOAT_EQ(notes[1].midi, 69.0f);
    EXPECT_DOUBLE_EQ(notes[2].beat, 4.0);
    EXPECT_FLOAT_EQ(notes[2].midi, 73.0f);
}

TEST(ParseNotes, RejectsMalformedText) {
    // In order: a bar line after 4 sixteenths where the text above has 16, an unknown note letter,
    // no length, a zero length, no octave, and a length that is no number.
    for (const char* bad : {"C4/4 |", "H4/4", "C4", "C4/0", "C/4", "C4/x"})
        EXPECT_THROW(ParseNotes(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace sfxgen
