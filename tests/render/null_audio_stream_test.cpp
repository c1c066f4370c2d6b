// Music streams on the headless device: their length comes from the Ogg Vorbis file itself,
// one plays at a time as on a real mixer, and the engine picks the stream over a clip.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "test_wav.h"

namespace {

// Checks how music files are measured and played without a sound card: the length read from an Ogg
// Vorbis file, the refusal of unusable files, the single channel that streams share, and the
// engine's choice between an Ogg and a WAV of one name. Lengths are compared with the WAV of the
// same track in the synth directory. The fixture gives each test a fresh temporary directory,
// where Copy() puts whole or shortened files, and playback time is moved by hand with Advance().
const std::filesystem::path kMusic = std::filesystem::path(TUOLUO_ASSETS_DIR) / "Audio";

class NullAudioStream : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tuoluo-stream-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writes the first keepBytes bytes of a file into the test's directory and returns the new
    // path. A limit above the file size copies it whole, and 0 gives an empty file.
    std::string Copy(const std::filesystem::path& from, const char* name, size_t keepBytes) {
        std::ifstream in(from, std::ios::binary);
        // The empty braces make the end-of-stream iterator, so the file is read to its end.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        bytes.resize(std::min(bytes.size(), keepBytes));
        std::string to = (dir_ / name).string();
        // The temporary stream closes at the end of this statement, so the data is written out
        // before the path is handed back.
        std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
        return to;
    }
    std::filesystem::path dir_;
};

TEST_F(NullAudioStream, LengthIsReadFromTheFileAndDamagedFilesAreRefused) {
    float seconds = 0, synthesized = 0;
    std::string error;
    ASSERT_TRUE(eng::ReadOggVorbisLength((kMusic / "music_home.ogg").string(), &seconds, &error))
        << error;
    ASSERT_TRUE(eng::ReadWavLength(std::string(TUOLUO_SYNTH_DIR) + "/Audio/music_home.wav",
                                   &synthesized, &error));
    EXPECT_NEAR(seconds, synthesized, 1e-4);

    const auto whole = std::filesystem::file_size(kMusic / "music_home.ogg");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", (dir_ / "none.ogg").string()},
        {"empty", Copy(kMusic / "music_home.ogg", "empty.ogg", 0)},
        {"headers only", Copy(kMusic / "music_home.ogg", "head.ogg", 200)},
        {"a WAV file", Copy(std::filesystem::path(TUOLUO_ASSETS_DIR) / "Audio/battle.wav",
                            "battle.ogg", 1 << 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a message left by the case before cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(eng::ReadOggVorbisLength(c.path, &seconds, &error));
        EXPECT_FALSE(error.empty());
    }
    // A file cut short still has whole pages: shorter, and read as such (as a mixer plays it).
    ASSERT_TRUE(eng::ReadOggVorbisLength(Copy(kMusic / "music_home.ogg", "half.ogg", whole / 2),
                                         &seconds, &error));
    // The range is wide because half of the bytes need not hold half of the seconds.
    EXPECT_GT(seconds, 10.0f);
    EXPECT_LT(seconds, 30.0f);
    ASSERT_TRUE(eng::ReadOggVorbisLength(Copy(kMusic / "music_home.ogg", "cut.ogg", whole - 1),
                                         &seconds, &error));
    // One missing byte spoils the last page, so the length ends with the page before it: shorter,
    // but by less than a second.
    EXPECT_LT(seconds, synthesized);
    EXPECT_GT(seconds, synthesized - 1);
}

TEST_F(NullAudioStream, OneStreamPlaysAtATimeBesideAnyNumberOfClips) {
    eng::NullAudioDevice audio;
    std::string error;
    eng::ClipId home = audio.LoadStream((kMusic / "music_home.ogg").string(), &error);
    eng::ClipId battle = audio.LoadStream((kMusic / "music_battle.ogg").string(), &error);
    ASSERT_TRUE(home && battle) << error;
    rt::WriteToneWav((dir_ / "hit.wav").string(), 0.25f);
    eng::ClipId hit = audio.LoadClip((dir_ / "hit.wav").string(), &error);
    ASSERT_NE(hit, 0u) << error;
    EXPECT_TRUE(audio.isStream(home));
    EXPECT_FALSE(audio.isStream(hit));

    eng::VoiceId h = audio.Play(home, true, 0.6f);
    eng::VoiceId c1 = audio.Play(hit, false, 1), c2 = audio.Play(hit, false, 1);
    EXPECT_TRUE(audio.IsPlaying(h) && audio.IsPlaying(c1) && audio.IsPlaying(c2));
    audio.Pause(h);
    EXPECT_TRUE(audio.IsPaused(h));
    // Started while the home track is paused: a paused stream gives up the channel too.
    eng::VoiceId b = audio.Play(battle, true, 0.6f);
    EXPECT_FALSE(audio.IsPlaying(h)) << "the music channel went to the battle loop";
    EXPECT_TRUE(audio.IsPlaying(b));
    EXPECT_TRUE(audio.IsPlaying(c1)) << "clips are not streams";
    audio.Advance(1000);
    EXPECT_TRUE(audio.IsPlaying(b)) << "a looping stream never ends";
    eng::VoiceId once = audio.Play(home, false, 1);
    // Stops half a second before the end, and the next step of 1.0 s lands half a second after it,
    // so the voice must end in between.
    audio.Advance(audio.ClipLength(home) - 0.5);
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.Advance(1.0);
    EXPECT_FALSE(audio.IsPlaying(once));
}

TEST_F(NullAudioStream, TheEngineStreamsAnOggBesideAWavOfTheSameName) {
    std::filesystem::create_directories(dir_ / "Audio");
    rt::WriteToneWav((dir_ / "Audio/loop.wav").string(), 0.25f);
    rt::WriteToneWav((dir_ / "Audio/hit.wav").string(), 0.25f);
    std::filesystem::copy_file(kMusic / "music_battle.ogg", dir_ / "Audio/loop.ogg");
    eng::Drivers d = eng::MakeNullDrivers();
    // Taken before the drivers are moved into the engine. The move passes on ownership and leaves
    // the device where it is, so the pointer stays usable while the engine lives.
    auto* audio = static_cast<eng::NullAudioDevice*>(d.audio.get());
    eng::EngineConfig config;
    config.assetsDir = dir_.string();
    eng::Engine engine(config, std::move(d));

    // The name has no extension, so the engine has to choose between loop.ogg and loop.wav; "hit"
    // exists as a WAV alone.
    eng::ClipRef loop = engine.audio().LoadClip("Audio/loop");
    eng::ClipRef hit = engine.audio().LoadClip("Audio/hit");
    ASSERT_TRUE(loop && hit);
    EXPECT_TRUE(loop->streamed);
    EXPECT_TRUE(audio->isStream(loop->id));
    float synthesized = 0;
    ASSERT_TRUE(eng::ReadWavLength(std::string(TUOLUO_SYNTH_DIR) + "/Audio/music_battle.wav",
                                   &synthesized, nullptr));
    // The WAV beside it is a 0.25 s tone, so this match shows that the Ogg was the file measured.
    EXPECT_NEAR(loop->length, synthesized, 1e-4);
    EXPECT_FALSE(hit->streamed);
    EXPECT_NEAR(hit->length, 0.25f, 1e-3);
}

}  // namespace
