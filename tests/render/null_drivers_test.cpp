// The headless backends record what the game asked of them: sounds played, paused, resumed
// and stopped, vibrations, and 2D overlays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio.h"
#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/null/null_haptics.h"
#include "engine/drivers/null/null_render_device.h"
#include "engine/haptics/haptics.h"
#include "engine/runtime/engine.h"
#include "test_wav.h"

namespace {

using Op = eng::NullAudioDevice::Op;

class NullDriversTest : public ::testing::Test {
protected:
    NullDriversTest() {
        // One folder per test: ctest runs the tests of this file in parallel processes.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("null_drivers_audio_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder and the tone must be on disk before a test asks the engine for Audio/hit,
        // which is looked up under assetsDir.
        std::filesystem::create_directories(dir_ / "Audio");
        rt::WriteToneWav((dir_ / "Audio" / "hit.wav").string(), 0.25f);
        eng::Drivers d = eng::MakeNullDrivers();
        // Both pointers are taken before the drivers are moved into the engine; afterwards d no
        // longer holds them. The casts rely on MakeNullDrivers creating exactly these types.
        haptics_ = static_cast<eng::NullHaptics*>(d.haptics.get());
        audio_ = static_cast<eng::NullAudioDevice*>(d.audio.get());
        eng::EngineConfig config;
        config.assetsDir = dir_.string();
        engine_ = std::make_unique<eng::Engine>(config, std::move(d));
    }
    std::filesystem::path dir_;
    // Borrowed, not owned: the drivers belong to engine_, so these two are valid only while it
    // lives.
    eng::NullHaptics* haptics_;
    eng::NullAudioDevice* audio_;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(NullDriversTest, SourceCallsAreRecordedAndVoicesEndWithTheirClip) {
    eng::ClipRef clip = engine_->audio().LoadClip("Audio/hit");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 0.25f, 1e-3f);
    EXPECT_EQ(engine_->audio().LoadClip("Audio/hit"), clip);  // cached
    EXPECT_FALSE(engine_->audio().LoadClip("Audio/missing"));

    eng::Obj o = engine_->world().CreateObject("music");
    auto* src = o->AddComponent<eng::AudioSource>();
    src->clip = clip;
    src->volume = 0.5f;
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // Uses up 0.1 s of the 0.25 s tone, which leaves 0.15 s to play after the pause.
    audio_->Advance(0.1);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    audio_->Advance(5);  // time paused does not use up the clip
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    audio_->Advance(0.2);  // 0.1 + 0.2 > 0.25 s of sound
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    // Ten seconds is forty times the length of the tone, so only looping can keep it playing.
    audio_->Advance(10);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    std::vector<Op> ops;
    for (const auto& c : audio_->calls()) ops.push_back(c.op);
    // Playing again stops the old voice first, even one that has run out by itself.
    EXPECT_EQ(ops,
              (std::vector<Op>{Op::Play, Op::Pause, Op::Resume, Op::Stop, Op::Play, Op::Stop}));
    EXPECT_FLOAT_EQ(audio_->calls().front().volume, 0.5f);
    // Index 4 is the second Play, the one made after loop was set; the first Play is at index 0.
    EXPECT_TRUE(audio_->calls()[4].loop);
    EXPECT_EQ(audio_->clipPath(audio_->calls().front().clip),
              (dir_ / "Audio" / "hit.wav").string());
}

TEST_F(NullDriversTest, DestroyingASourceStopsItsVoice) {
    eng::Obj o = engine_->world().CreateObject("sfx");
    auto* src = o->AddComponent<eng::AudioSource>();
    src->clip = engine_->audio().LoadClip("Audio/hit");
    // A looping voice can't run out by itself, so the silence checked below has to come from the
    // destruction.
    src->loop = true;
    src->Play();
    engine_->world().Destroy(o);
    // A full frame passes before the record is read, so the check holds whether the object goes at
    // once or during the frame.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(audio_->Count(Op::Stop), 1u);
    EXPECT_FALSE(audio_->IsPlaying(audio_->calls().front().voice));
}

// A sound that comes later reports the length it was announced with until it lands (an
// object that lives as long as the sound is not gone at once), then its file's own.
TEST_F(NullDriversTest, AClipThatArrivesLaterHasItsAnnouncedLengthMeanwhile) {
    eng::Audio& audio = engine_->audio();
    // No coin.wav exists yet. Announcing the clip is what makes LoadClip return a pending clip
    // here, where an unannounced missing file gives an empty reference.
    audio.ExpectLater("Audio/coin", 0.75f);
    // Announced without a length, so it reports 0 while pending.
    audio.ExpectLater("Audio/unknown");
    eng::ClipRef coin = audio.LoadClip("Audio/coin");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->pending);
    EXPECT_FLOAT_EQ(coin->length, 0.75f);
    EXPECT_FLOAT_EQ(audio.LoadClip("Audio/unknown")->length, 0.0f);
    rt::WriteToneWav((dir_ / "Audio" / "coin.wav").string(), 0.5f);
    // Arrival updates the clip object that is already held: coin is not loaded again, yet its
    // length goes from the announced 0.75 to the file's 0.5.
    EXPECT_TRUE(audio.Arrived("Audio/coin"));
    EXPECT_FALSE(coin->pending);
    EXPECT_NEAR(coin->length, 0.5f, 1e-3f);
}

// A page starts before its music has downloaded: sources told to play it start when it lands,
// as they were left meanwhile (paused by the sound switch, stopped, gone).
TEST_F(NullDriversTest, ClipsThatArriveLaterPlayOnceTheyLand) {
    eng::Audio& audio = engine_->audio();
    for (const char* name : {"music", "paused", "stopped", "gone", "early"})
        audio.ExpectLater(std::string("Audio/") + name);
    // Makes a source on its own object and returns a plain pointer that the world's object owns.
    // Loop and the volume of 0.6 are set before any Play, so the checks on the device record can
    // show that both outlast the wait for the clip.
    auto source = [&](const char* name, const char* clip) {
        auto* src = engine_->world().CreateObject(name)->AddComponent<eng::AudioSource>();
        src->clip = audio.LoadClip(clip);
        src->loop = true;
        src->volume = 0.6f;
        return src;
    };
    eng::AudioSource* music = source("music", "Audio/music");
    ASSERT_TRUE(music->clip) << "a pending clip, not a failed one";
    EXPECT_TRUE(music->clip->pending);
    music->Play();
    eng::AudioSource* paused = source("paused", "Audio/paused");
    paused->Play();
    paused->Pause();
    EXPECT_TRUE(paused->isPaused()) << "the sound switch sees it paused and unpauses it later";
    eng::AudioSource* stopped = source("stopped", "Audio/stopped");
    stopped->Play();
    stopped->Stop();
    eng::AudioSource* gone = source("gone", "Audio/gone");
    gone->Play();
    // The pointer gone must not be used after this line, since its component goes with the object.
    engine_->world().Destroy(gone->gameObject().handle());
    engine_->Frame(1.0f / 60.0f);
    // Playing a pending clip stays inside the source: nothing reaches the device until the sound
    // lands.
    EXPECT_EQ(audio_->Count(Op::Play), 0u);

    // The files are written before Arrived is called, because arrival reads the real sound from
    // disk.
    for (const char* name : {"music", "paused", "stopped", "gone", "early"})
        rt::WriteToneWav((dir_ / "Audio" / (std::string(name) + ".wav")).string(), 0.5f);
    EXPECT_TRUE(audio.Arrived("Audio/early"));  // before anyone asked: loads as usual
    EXPECT_FALSE(audio.LoadClip("Audio/early")->pending);
    // hit.wav is on disk, but it was never announced through ExpectLater, so its arrival is
    // refused.
    EXPECT_FALSE(audio.Arrived("Audio/hit")) << "not expected";
    for (const char* name : {"Audio/music", "Audio/paused", "Audio/stopped", "Audio/gone"})
        EXPECT_TRUE(audio.Arrived(name)) << name;

    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->clip->pending);
    EXPECT_NEAR(music->clip->length, 0.5f, 1e-3f);
    // This source was played and then paused while its clip was pending, and it has to come out of
    // the arrival in that same state.
    EXPECT_TRUE(paused->isPaused());
    EXPECT_FALSE(paused->isPlaying());
    EXPECT_FALSE(stopped->isPlaying());
    std::vector<std::string> played;
    for (const auto& c : audio_->calls())
        if (c.op == Op::Play) {
            played.push_back(std::filesystem::path(audio_->clipPath(c.clip)).stem().string());
            EXPECT_TRUE(c.loop);
            EXPECT_FLOAT_EQ(c.volume, 0.6f);
        }
    // The order follows the Arrived calls above. The paused source is listed too: on landing it is
    // played and paused at once, which accounts for the single Pause below and gives UnPause a
    // voice to resume. The stopped and destroyed sources never reach the device.
    EXPECT_EQ(played, (std::vector<std::string>{"music", "paused"}));
    EXPECT_EQ(audio_->Count(Op::Pause), 1u);
    paused->UnPause();
    EXPECT_TRUE(paused->isPlaying());
}

TEST_F(NullDriversTest, VibrationsAreCountedByServiceAndDevice) {
    engine_->haptics().Vibrate();
    engine_->haptics().Vibrate();
    // The service and the driver keep separate counts; equal numbers show that each request was
    // passed on exactly once.
    EXPECT_EQ(engine_->haptics().count(), 2u);
    EXPECT_EQ(haptics_->vibrations(), 2u);
}

TEST_F(NullDriversTest, OverlaysOfAFrameReachTheDeviceInOrder) {
    eng::DrawList2D first, second;
    // The vertex counts serve as labels: 4 marks the first list and 7 the second in the device's
    // record.
    first.vertices.resize(4);
    second.vertices.resize(7);
    // The hook with order 1 is added before the one with order 0, so the expected 4, 7 can only
    // come from sorting by that number, not from the order of adding. The engine receives
    // pointers, so both lists must outlive the frame.
    engine_->AddHook(
        eng::HookPhase::Draw2D, [&] { engine_->overlays().push_back(&second); }, 1);
    engine_->AddHook(
        eng::HookPhase::Draw2D, [&] { engine_->overlays().push_back(&first); }, 0);
    engine_->Frame(1.0f / 60.0f);
    auto* device = static_cast<eng::NullRenderDevice*>(engine_->renderDevice());
    EXPECT_EQ(device->lastOverlayVertexCounts(), (std::vector<size_t>{4, 7}));
    std::string error;
    // The null device draws no picture, so a screenshot has to fail and give a reason.
    EXPECT_FALSE(device->Screenshot("/tmp/never.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
