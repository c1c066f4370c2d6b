// SDL2_mixer on the dummy audio driver: clips load, voices play, pause, resume and end;
// music streams from the shipped Ogg Vorbis files on the mixer's one music channel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/drivers/sdl/sdl_audio_device.h"
#include "render/test_wav.h"

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A folder of this test's own: runs side by side never share a file.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sdl_audio.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        if (!openLater_) Open();
    }
    void TearDown() override {
        audio_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Open() {
        std::string error;
        audio_ = eng::SdlAudioDevice::Create(&error);
        ASSERT_TRUE(audio_) << error;
    }
    std::string Wav(const char* name, float seconds) {
        std::string path = (dir_ / name).string();
        EXPECT_TRUE(rt::WriteToneWav(path, seconds));
        return path;
    }
    // Waits, with a generous bound, for something the mixer's own thread does.
    template <class F>
    static bool Eventually(F done) {
        for (int i = 0; i < 300 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    std::filesystem::path dir_;
    std::unique_ptr<eng::SdlAudioDevice> audio_;
    bool openLater_ = false;
};

// The device opened first thing in the process, and a voice paused at once.
class SdlAudioFirstThing : public SdlAudioTest {
protected:
    SdlAudioFirstThing() { openLater_ = true; }
};

TEST_F(SdlAudioFirstThing, AVoicePausedRightAfterTheDeviceOpensIsPaused) {
    std::string wav = Wav("first.wav", 0.05f);
    Open();
    eng::VoiceId v = audio_->Play(audio_->LoadClip(wav, nullptr), true, 1);
    ASSERT_NE(v, 0u);
    audio_->Pause(v);
    EXPECT_TRUE(audio_->IsPaused(v));
}

TEST_F(SdlAudioTest, ClipPlaysPausesResumesAndStops) {
    std::string error;
    eng::ClipId clip = audio_->LoadClip(Wav("tone.wav", 0.3f), &error);
    ASSERT_NE(clip, 0u) << error;
    EXPECT_NEAR(audio_->ClipLength(clip), 0.3f, 0.01f);  // resampled, same length

    // Looped, so the 0.3 s tone cannot run out by itself between the checks below.
    eng::VoiceId v = audio_->Play(clip, true, 0.5f);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio_->IsPlaying(v));
    EXPECT_FALSE(audio_->IsPaused(v));
    audio_->Pause(v);
    EXPECT_TRUE(audio_->IsPaused(v));
    audio_->Resume(v);
    EXPECT_FALSE(audio_->IsPaused(v));
    EXPECT_TRUE(audio_->IsPlaying(v));
    audio_->Stop(v);
    EXPECT_FALSE(audio_->IsPlaying(v));
    audio_->Resume(v);  // a stopped voice stays stopped
    EXPECT_FALSE(audio_->IsPlaying(v));
}

TEST_F(SdlAudioTest, EveryActiveVoiceCanBePausedAndAFinishedOneNeverComesBack) {
    eng::ClipId loop = audio_->LoadClip(Wav("loop.wav", 0.2f), nullptr);
    eng::ClipId blip = audio_->LoadClip(Wav("blip.wav", 0.05f), nullptr);
    ASSERT_TRUE(loop && blip);
    std::vector<eng::VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(audio_->Play(loop, true, 1));  // more than 32
    // Pausing, checking and resuming are separate passes, so all 40 voices are paused at the same
    // time; a cap on how many can be paused would show here.
    for (eng::VoiceId v : voices) audio_->Pause(v);
    for (eng::VoiceId v : voices) EXPECT_TRUE(audio_->IsPaused(v));
    for (eng::VoiceId v : voices) audio_->Resume(v);
    for (eng::VoiceId v : voices) EXPECT_TRUE(audio_->IsPlaying(v) && !audio_->IsPaused(v));
    for (eng::VoiceId v : voices) audio_->Stop(v);

    eng::VoiceId short1 = audio_->Play(blip, false, 1);
    // The blip lasts only 0.05 s, so this check must follow Play directly.
    ASSERT_TRUE(audio_->IsPlaying(short1));
    ASSERT_TRUE(Eventually([&] { return !audio_->IsPlaying(short1); }));
    // Its channel goes to the next sound; the old voice must not see that one as its own.
    eng::VoiceId next = audio_->Play(loop, true, 1);
    EXPECT_TRUE(audio_->IsPlaying(next));
    EXPECT_FALSE(audio_->IsPlaying(short1));
    // Uses the ended voice's id on purpose: the call must have no effect on the loop that is
    // playing now.
    audio_->Pause(short1);
    EXPECT_FALSE(audio_->IsPaused(next));
}

TEST_F(SdlAudioTest, MusicStreamsOneAtATimeBesideTheClips) {
    const std::string music = std::string(TUOLUO_ASSETS_DIR) + "/Audio/";
    std::string error;
    eng::ClipId home = audio_->LoadStream(music + "music_home.ogg", &error);
    ASSERT_NE(home, 0u) << error;
    eng::ClipId battle = audio_->LoadStream(music + "music_battle.ogg", &error);
    ASSERT_NE(battle, 0u) << error;
    EXPECT_GT(audio_->ClipLength(home), 30.0f);
    eng::ClipId blip = audio_->LoadClip(Wav("blip2.wav", 0.05f), nullptr);
    ASSERT_NE(blip, 0u);

    eng::VoiceId h = audio_->Play(home, true, 0.6f);
    ASSERT_NE(h, 0u);
    // Looped although it is 0.05 s long, because it has to be still playing after both music
    // voices have ended.
    eng::VoiceId c = audio_->Play(blip, true, 1);
    EXPECT_TRUE(audio_->IsPlaying(h) && audio_->IsPlaying(c));
    audio_->Pause(h);
    EXPECT_TRUE(audio_->IsPaused(h));
    EXPECT_FALSE(audio_->IsPaused(c)) << "pausing the music leaves the clips alone";
    audio_->Resume(h);
    EXPECT_TRUE(audio_->IsPlaying(h) && !audio_->IsPaused(h));

    // No Stop comes first: starting a second stream is itself what ends the first voice. That one
    // loops, so it could not have ended naturally.
    eng::VoiceId b = audio_->Play(battle, true, 0.6f);
    EXPECT_TRUE(audio_->IsPlaying(b));
    EXPECT_FALSE(audio_->IsPlaying(h)) << "the battle loop took the music channel";
    audio_->Pause(h);  // an ended voice no longer reaches the music
    EXPECT_FALSE(audio_->IsPaused(b));
    audio_->Stop(b);
    EXPECT_FALSE(audio_->IsPlaying(b));
    EXPECT_TRUE(audio_->IsPlaying(c));
    audio_->Stop(c);

    // A short stream played once ends.
    const std::string wav = Wav("short.wav", 0.3f), ogg = (dir_ / "short.ogg").string();
    // The stream is encoded during the test from a tone of known length, which is what the 0.3 s
    // expectation below rests on. The quotes keep paths with spaces in one piece for the shell.
    const std::string cmd = std::string(TUOLUO_OGGENC) + " --quiet -o '" + ogg + "' '" + wav + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    eng::ClipId shortStream = audio_->LoadStream(ogg, &error);
    ASSERT_NE(shortStream, 0u) << error;
    EXPECT_NEAR(audio_->ClipLength(shortStream), 0.3f, 0.01f);
    eng::VoiceId once = audio_->Play(shortStream, false, 1);
    EXPECT_TRUE(audio_->IsPlaying(once));
    EXPECT_TRUE(Eventually([&] { return !audio_->IsPlaying(once); }));

    EXPECT_EQ(audio_->LoadStream((dir_ / "none.ogg").string(), &error), 0u);
    EXPECT_EQ(audio_->LoadStream(wav + ".missing", &error), 0u);
    EXPECT_FALSE(error.empty());
}

// The last device's close finishes on its own thread; a device opened at once after it must
// not be closed by it: a looping voice keeps playing well past the close, and a short one ends.
TEST_F(SdlAudioTest, DeviceOpenedRightAfterTheLastOneClosedKeepsPlaying) {
    std::string loop = Wav("loop.wav", 0.05f), once = Wav("once.wav", 0.05f);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        audio_->Play(audio_->LoadClip(loop, nullptr), true, 1);
        audio_.reset();
        // Round 0 opens at once; later rounds while the last close is under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * round));
        Open();
        ASSERT_TRUE(audio_);
        eng::VoiceId looping = audio_->Play(audio_->LoadClip(loop, nullptr), true, 1);
        eng::VoiceId shortOne = audio_->Play(audio_->LoadClip(once, nullptr), false, 1);
        ASSERT_NE(looping, 0u);
        EXPECT_TRUE(Eventually([&] { return !audio_->IsPlaying(shortOne); }));
        // Longer than the drain the last close waits out.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(audio_->IsPlaying(looping));
    }
}

TEST_F(SdlAudioTest, UnreadableClipIsRefusedWithAReason) {
    // Five bytes of plain text under a .wav name: the file exists and opens, so the refusal has to
    // come from its content.
    std::string path = (dir_ / "not_a.wav").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("hello", f);
    std::fclose(f);
    std::string error;
    EXPECT_EQ(audio_->LoadClip(path, &error), 0u);
    EXPECT_FALSE(error.empty());
    // No clip was loaded on this device, so 99 names nothing, and Play answers with the null voice
    // id 0.
    EXPECT_EQ(audio_->Play(99, false, 1), 0u);
}

}  // namespace
