// A headless run plays sounds without end: the null audio device's record and voices stay
// bounded, while what still sounds keeps answering and the newest calls stay on record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/drivers/null/null_audio_device.h"
#include "test_wav.h"

namespace {

using eng::NullAudioDevice;

TEST(NullAudioBounds, EndlessPlayingKeepsTheRecentRecordAndLiveVoices) {
    std::string wav = std::string(testing::TempDir()) + "null_audio_bounds.wav";
    ASSERT_TRUE(rt::WriteToneWav(wav, 0.1f));
    NullAudioDevice audio;
    std::string error;
    eng::ClipId clip = audio.LoadClip(wav, &error);
    ASSERT_NE(clip, 0u) << error;

    eng::VoiceId music = audio.Play(clip, true, 0.5f);  // loops through the whole run
    eng::VoiceId paused = audio.Play(clip, false, 1);
    audio.Pause(paused);
    eng::VoiceId last = 0;
    const int hits = 3 * static_cast<int>(NullAudioDevice::kMaxCalls);
    for (int i = 0; i < hits; ++i) {
        last = audio.Play(clip, false, 1);
        if (i % 2) audio.Stop(last);
        audio.Advance(0.05);
    }
    EXPECT_LE(audio.calls().size(), NullAudioDevice::kMaxCalls);
    ASSERT_FALSE(audio.calls().empty());
    EXPECT_EQ(audio.calls().back().voice, last);
    EXPECT_EQ(audio.calls().back().op, NullAudioDevice::Op::Stop);

    // Still-sounding voices were never forgotten: they answer and take calls.
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FLOAT_EQ(audio.volume(music), 0.5f);
    EXPECT_TRUE(audio.IsPaused(paused));
    audio.Resume(paused);
    EXPECT_EQ(audio.calls().back().op, NullAudioDevice::Op::Resume);
    audio.Stop(music);
    EXPECT_EQ(audio.calls().back().voice, music);
    EXPECT_FALSE(audio.IsPlaying(music));
    std::remove(wav.c_str());
}

}  // namespace
