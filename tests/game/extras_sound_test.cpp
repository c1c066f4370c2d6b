// Settings, music, hit feedback and tips.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/haptics/haptics.h"
#include "game/data/player_data_info.h"
#include "game/flow/vibration_manger.h"
#include "tests/game/extras_game.h"

namespace {

using extras::Game;
using game::PlayerDataInfo;
using game::VibrationManger;

// Checks that the saved sound and vibration switches govern the music, other audio sources and hit
// feedback, and that tips stack, centre and expire. Each test builds its own Game, in some cases
// through a callback that writes the switches into the preferences first, then drives the settings
// window by button clicks or calls the game directly. Results are read back from the preferences,
// the toggles, the audio sources and the haptics count. A stored 1 means on, while a selected
// toggle means off, so the two are compared inverted. This helper fetches the music's AudioSource
// from the VibrationManger singleton's object, so a Game must exist before it is called.
eng::AudioSource& Music() {
    return *VibrationManger::GetInstance()->gameObject().GetComponent<eng::AudioSource>();
}

TEST(SoundSwitches, TheFirstFrameFollowsTheSavedSoundSwitch) {
    for (int saved : {0, 1}) {
        SCOPED_TRACE(saved);
        Game game(
            [&](eng::Prefs& prefs) { prefs.SetInt(PlayerDataInfo::data_audio_state, saved); });
        ASSERT_TRUE(Music().clip);
        EXPECT_EQ(Music().isPlaying(), saved == 1);
        // With sound off the source must be paused with its clip assigned, not merely idle, so
        // that switching on has something to resume.
        EXPECT_EQ(Music().isPaused(), saved == 0);
    }
}

TEST(SoundSwitches, SoundOffKeepsTheBattleMusicSilentAndSoundOnResumesEverySource) {
    Game game;
    VibrationManger& music = *VibrationManger::GetInstance();
    ASSERT_EQ(music.Clips.size(), 2u);
    // Another source playing in the scene besides the music.
    eng::Obj other = game.engine.world().CreateObject("loop");
    auto* loop = other->AddComponent<eng::AudioSource>();
    // A short clip: music streams, and a second stream would end the music's, as the mixer does.
    loop->clip = game.engine.audio().LoadClip("Audio/battle");
    // Looping keeps this short clip from running out by itself, which would make the isPlaying
    // check after switching on fail for the wrong reason.
    loop->loop = true;
    loop->Play();

    ui::GComponent* settings = game.OpenSettings();
    Game::Click(settings, "btn_shengying");  // selected: off
    EXPECT_EQ(game.prefs().GetInt(PlayerDataInfo::data_audio_state), 0);
    EXPECT_TRUE(Music().isPaused());
    EXPECT_TRUE(loop->isPaused());

    // Entering battle while muted must still swap the clip to Clips[1] without starting it. The
    // second that follows catches a start that comes some frames late.
    game.main().OnEnterGame();
    EXPECT_EQ(Music().clip, music.Clips[1]);
    EXPECT_FALSE(Music().isPlaying());
    game.Seconds(1);
    EXPECT_FALSE(Music().isPlaying());

    Game::Click(settings, "btn_shengying");  // on again
    EXPECT_EQ(game.prefs().GetInt(PlayerDataInfo::data_audio_state), 1);
    EXPECT_TRUE(Music().isPlaying());
    // Resuming plays the clip chosen while muted, not the home clip that was playing when sound
    // went off.
    EXPECT_EQ(Music().clip, music.Clips[1]);
    EXPECT_TRUE(loop->isPlaying());

    // Home again: the home clip, playing.
    game.main().OnFailBackHome();
    EXPECT_EQ(Music().clip, music.Clips[0]);
    EXPECT_TRUE(Music().isPlaying());
}

TEST(SoundSwitches, HitFeedbackFollowsTheVibrationSwitchOnly) {
    struct Case {
        int vibration, sound;
        bool feedback;
    };
    // All four combinations run. The telling one is vibration 1 with sound 0, where the hit sound
    // must still play although the sound switch is off.
    for (Case c : {Case{0, 1, false}, Case{0, 0, false}, Case{1, 0, true}, Case{1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "vibration " << c.vibration << " sound " << c.sound);
        Game game([&](eng::Prefs& prefs) {
            prefs.SetInt(PlayerDataInfo::data_vibration_state, c.vibration);
            prefs.SetInt(PlayerDataInfo::data_audio_state, c.sound);
        });
        // Both counts are taken after the game has started, so the differences below hold just
        // what the single TriggerVibrate call added.
        uint64_t vibrations = game.engine.haptics().count();
        size_t hits = game.PlaysOf("Audio/battle");
        VibrationManger::GetInstance()->TriggerVibrate();
        EXPECT_EQ(game.engine.haptics().count() - vibrations, c.feedback ? 1u : 0u);
        EXPECT_EQ(game.PlaysOf("Audio/battle") - hits, c.feedback ? 1u : 0u);
    }
}

TEST(SoundSwitches, TheSwitchesStoreWhatTheirTogglesShow) {
    Game game;
    ui::GComponent* settings = game.OpenSettings();
    for (const char* name : {"btn_shengying", "btn_zhengdong"}) {
        // The name is wrapped in a std::string because comparing two char pointers with == would
        // compare addresses, not text.
        const std::string& key = std::string(name) == "btn_shengying"
                                     ? PlayerDataInfo::data_audio_state
                                     : PlayerDataInfo::data_vibration_state;
        SCOPED_TRACE(name);
        // Both switches start on, so three clicks store 0, 1, 0. The odd number leaves vibration
        // off, which the TriggerVibrate check after the loop relies on.
        for (int expected : {0, 1, 0}) {
            Game::Click(settings, name);
            EXPECT_EQ(game::FindButton(settings, name)->selected(), expected == 0);
            EXPECT_EQ(game.prefs().GetInt(key), expected);
        }
    }
    uint64_t vibrations = game.engine.haptics().count();
    VibrationManger::GetInstance()->TriggerVibrate();
    EXPECT_EQ(game.engine.haptics().count(), vibrations);

    Game::Click(settings, "btn_back");
    EXPECT_FALSE(game::GameMainUI::gcom_setui->isShowing());
}

// After a restart the toggles show what was saved, so one tap is enough to switch back.
TEST(SoundSwitches, TheTogglesShowTheSavedSwitchesAndOneTapFlipsThem) {
    struct Case {
        int audio, vibration;
    } cases[] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.audio) + "/" + std::to_string(c.vibration));
        Game game([&](eng::Prefs& p) {
            p.SetInt(PlayerDataInfo::data_audio_state, c.audio);
            p.SetInt(PlayerDataInfo::data_vibration_state, c.vibration);
        });
        ui::GComponent* settings = game.OpenSettings();
        EXPECT_EQ(game::FindButton(settings, "btn_shengying")->selected(), c.audio == 0);
        EXPECT_EQ(game::FindButton(settings, "btn_zhengdong")->selected(), c.vibration == 0);
        Game::Click(settings, "btn_shengying");
        Game::Click(settings, "btn_zhengdong");
        EXPECT_EQ(game.prefs().GetInt(PlayerDataInfo::data_audio_state), 1 - c.audio);
        EXPECT_EQ(game.prefs().GetInt(PlayerDataInfo::data_vibration_state), 1 - c.vibration);

        // Closed and opened again, the window still agrees with the saved switches.
        Game::Click(settings, "btn_back");
        // Written straight to the preferences while the window is closed. With audio 0, the tap
        // stored 1 and this puts 0 back, so a toggle that kept its last state would now show the
        // opposite of what is saved.
        game.prefs().SetInt(PlayerDataInfo::data_audio_state, c.audio);
        settings = game.OpenSettings();
        EXPECT_EQ(game::FindButton(settings, "btn_shengying")->selected(), c.audio == 0);
    }
}

TEST(Tips, SeveralTipsShowAtOnceCentredAndEachRemovesItself) {
    Game game;
    game.main().OnSendTips("购买成功");
    // The half-second gap makes the first tip expire earlier. Sent together, both could vanish in
    // one frame and the wait for exactly one remaining tip would never succeed.
    game.Seconds(0.5);
    game.main().OnSendTips("金币不足");
    EXPECT_EQ(game.Tips(), (std::vector<std::string>{"购买成功", "金币不足"}));

    ui::GRoot* root = ui::GRoot::inst();
    for (ui::GObject* child : root->GetChildren()) {
        // The root also holds children that are not tips, so those are skipped.
        if (!dynamic_cast<game::TipBoxUI*>(child)) continue;
        EXPECT_FLOAT_EQ(child->x(), (root->width() - child->width()) * 0.5f);
        EXPECT_FLOAT_EQ(child->y(), (root->height() - child->height()) * 0.5f);
        EXPECT_EQ(child->sortingOrder(), 1);
        EXPECT_LT(child->width(), root->width());
    }

    EXPECT_TRUE(game.RunUntil([&] { return game.Tips().size() == 1; }, 3));
    EXPECT_EQ(game.Tips(), std::vector<std::string>{"金币不足"});
    EXPECT_TRUE(game.RunUntil([&] { return game.Tips().empty(); }, 3));
}

}  // namespace
