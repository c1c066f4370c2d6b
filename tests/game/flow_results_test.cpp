// The victory and defeat windows and the two ways home, driven through their buttons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/haptics/haptics.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/flow/vibration_manger.h"
#include "game/ui/failed_ui.h"
#include "game/ui/success_ui.h"
#include "tests/game/flow_game.h"

namespace {

using flowtest::FlowGame;
using game::DataInfos;
using game::GameMainUI;
using game::MoneyDataChange;

// The name must be that of a text inside the window's content pane, because the result is
// dereferenced at once. Labels are read as displayed, so a test sees the value from the last
// refresh, not the field behind it.
std::string Text(ui::Window* w, const char* name) {
    return game::FindText(w->contentPane(), name)->text();
}

TEST(FlowVictory, ShowsTheTallyAndPaysOnContinueThenGoesHomeOneLevelUp) {
    struct Case {
        // The payout is kills times singleGold, except that a victory without a kill still pays
        // one share: 0 kills at 80 give 80, 3 kills at 50 give 150. The reward follows the kills
        // alone, so it stays 0 in the first case.
        int kills, singleGold, paid, reward;
    } cases[] = {{0, 80, 80, 0}, {3, 50, 150, 3}};
    for (const Case& c : cases) {
        FlowGame game(5, [](eng::Prefs& p) {
            p.SetInt(DataInfos::Player_level, 2);
            p.SetInt(DataInfos::Player_Fail_number, 4);
            p.SetInt(DataInfos::Player_total_gold, 100);
        });
        GameMainUI& main = game.main();
        main.fire_enemy_number = c.kills;
        // Set here only so that the later check can show that going home clears the skill.
        main.isSkill_zjl = true;
        game::SuccessUI* win = GameMainUI::EnsureSuccessUI();
        win->Show();
        EXPECT_TRUE(win->reward_beisu == 3 || win->reward_beisu == 5);
        EXPECT_GE(win->single_gold, 50);
        EXPECT_LE(win->single_gold, 150);
        // The amount per kill is drawn from 50 to 150, so it is fixed here to make the payout
        // exact. OnNumber must follow, since the labels checked below have to show the new amount.
        win->single_gold = c.singleGold;
        win->OnNumber();
        EXPECT_EQ(Text(win, "txt_total_gold"), "100");  // before this victory is paid
        // The window already counts the victory being shown: level 2 is displayed as 2 wins, and
        // after going home level 3 still reads "2s4b", wins being one less than the level.
        EXPECT_EQ(Text(win, "txt_level-s"), "2s");
        EXPECT_EQ(Text(win, "txt_level-b"), "4b");
        EXPECT_EQ(Text(win, "txt_jisha"), std::to_string(c.kills));
        EXPECT_EQ(Text(win, "txt_jinbi"), "+" + std::to_string(c.paid));
        EXPECT_EQ(game::FindButton(win->contentPane(), "btn_ads")->title(),
                  "x" + std::to_string(win->reward_beisu));

        game.Click(win->contentPane(), "btn_jixu");
        // Continue adds to the stored gold instead of replacing it: 100 becomes 180 in the first
        // case and 250 in the second.
        EXPECT_EQ(MoneyDataChange::OnGetTotalGold(game.prefs()), 100 + c.paid) << c.kills;
        EXPECT_EQ(MoneyDataChange::OnGetTotalReward(game.prefs()), c.reward);
        EXPECT_FALSE(win->isShowing());
        EXPECT_EQ(main.playerDatas->player_level, 3);
        EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_level), 3);
        EXPECT_EQ(game.HomeText("txt_dengji"), "Level：3");
        EXPECT_EQ(game.HomeText("txt_level"), "2s4b");
        EXPECT_FALSE(main.isSkill_zjl);
        EXPECT_TRUE(main.btn_game->visible());
        EXPECT_FLOAT_EQ(main.play_scene->transform().localScale().x, 2);

        // Level 3 brings the bigger-match announcement a second later, and no skill offer.
        ui::GComponent* maxUp = game.HomePanel("max_up");
        EXPECT_FALSE(maxUp->visible());
        game.Seconds(1.1);
        EXPECT_TRUE(maxUp->visible());
        EXPECT_FALSE(game.HomePanel("teshu_ui")->visible());
        // The brackets and spaces pin a standalone 3 inside the text's markup. At level 3 the
        // level and the match size are both 3.
        EXPECT_NE(game::FindText(maxUp, "n2")->text().find("] 3 ["), std::string::npos);
        // A tap anywhere closes it.
        game.engine.script().Press(game.engine.time().frameCount, {10, 10});
        game.Frames(2);
        EXPECT_FALSE(maxUp->visible());
    }
}

TEST(FlowVictory, TheVideoPaysTheMultiplierInsteadOfTheBaseAmount) {
    FlowGame game;
    game.Seconds(2);  // a rewarded video has loaded
    game.main().fire_enemy_number = 4;
    game::SuccessUI* win = GameMainUI::EnsureSuccessUI();
    win->Show();
    // No OnNumber is needed this time: the payout is worked out from the field when the video
    // pays, and no label is read.
    win->single_gold = 50;
    int beisu = win->reward_beisu;
    game.Click(win->contentPane(), "btn_ads");
    game.Seconds(0.5);
    // With 4 kills at 50 the base is 200, so a multiplier of 3 gives 600 and one of 5 gives 1000.
    // Paying the base as well would leave 200 too much. The reward checked next is not multiplied.
    EXPECT_EQ(MoneyDataChange::OnGetTotalGold(game.prefs()), beisu * 4 * 50);
    EXPECT_EQ(MoneyDataChange::OnGetTotalReward(game.prefs()), 4);
    EXPECT_FALSE(win->isShowing());
    EXPECT_EQ(game.main().playerDatas->player_level, 2);
}

TEST(FlowDefeat, ShowsTheRaisedCountWithoutStoringItAndHomeStoresItOnce) {
    FlowGame game(5, [](eng::Prefs& p) {
        p.SetInt(DataInfos::Player_level, 4);
        p.SetInt(DataInfos::Player_Fail_number, 2);
    });
    game.main().fire_enemy_number = 5;
    game::FailedUI* lose = GameMainUI::EnsureFailedUI();
    lose->Show();
    // Level 4 means 3 wins, and the 3 defeats are the stored 2 plus the one on display.
    EXPECT_EQ(Text(lose, "txt_jiangbei-s"), "3s");
    EXPECT_EQ(Text(lose, "txt_jiangbei-b"), "3b");
    EXPECT_EQ(Text(lose, "txt_jisha"), "5");
    // Kills are credited as soon as the window shows, while the defeat waits for the way home, so
    // a revive keeps the kills without costing a defeat.
    EXPECT_EQ(MoneyDataChange::OnGetTotalReward(game.prefs()), 5);
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), 2);

    game.Click(lose->contentPane(), "btn_exit");
    EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), 3);
    EXPECT_EQ(game.main().playerDatas->player_level, 4);
    EXPECT_FALSE(lose->isShowing());
    EXPECT_TRUE(game.main().enemy_list.empty());
    EXPECT_EQ(game.HomeText("txt_level"), "3s3b");
}

// Each kill reaches the total reward once, however often the defeat window shows in a match
// (a revive each time) and whether the match ends in a victory or at home.
TEST(FlowResults, EachKillIsAddedToTheTotalRewardOnce) {
    // Kill counts are running totals of the match, not increments. With {5, 6} and a final 6, the
    // three windows credit 5, 1 and 0, taking the reward from 10 to 16; adding the full count each
    // time would give 27.
    struct Case {
        const char* name;
        std::vector<int> defeatsAtKills;  // kills when the defeat window shows
        int finalKills;
        bool won;
        int reward;
    } cases[] = {
        {"won without a defeat", {}, 4, true, 4},
        {"lost, revived, one more kill, lost again, home", {5, 6}, 6, false, 6},
        {"lost, revived, won", {1}, 2, true, 2},
        {"lost at 0, revived, lost at 0, home", {0, 0}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game(5, [](eng::Prefs& p) { p.SetInt(DataInfos::Player_total_reward, 10); });
        GameMainUI& main = game.main();
        game.Click(game.home(), "btn_game");  // a new match: nothing of it credited yet
        for (int kills : c.defeatsAtKills) {
            // Must come after the start button, which sets the kill count back to 0.
            main.fire_enemy_number = kills;
            GameMainUI::EnsureFailedUI()->Show();
            // The revive is called directly instead of through the video button, so the case does
            // not depend on a video having loaded.
            main.EnsureFailedUI()->OnFuHuo();
        }
        main.fire_enemy_number = c.finalKills;
        if (c.won) {
            GameMainUI::EnsureSuccessUI()->Show();
            game.Click(GameMainUI::gcom_successui->contentPane(), "btn_jixu");
        } else {
            GameMainUI::EnsureFailedUI()->Show();
            game.Click(GameMainUI::gcom_failedui->contentPane(), "btn_exit");
        }
        EXPECT_EQ(MoneyDataChange::OnGetTotalReward(game.prefs()), 10 + c.reward);

        // The next match counts its own kills from nothing.
        game.Click(game.home(), "btn_game");
        // One kill is the telling value: if the credited count of a match with 6 kills were
        // carried over, a count of 1 would look already paid and add nothing.
        main.fire_enemy_number = 1;
        GameMainUI::EnsureFailedUI()->Show();
        EXPECT_EQ(MoneyDataChange::OnGetTotalReward(game.prefs()), 10 + c.reward + 1);
    }
}

TEST(SoundSwitches, MusicAndHitFeedbackFollowTheirSwitches) {
    struct Case {
        int audio, vibration;
    } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        // The switches are stored before the game is built, so the sound object starts up with
        // them already in place.
        FlowGame game(1, [&](eng::Prefs& p) {
            p.SetInt("data_audio_state", c.audio);
            p.SetInt("data_vibration_state", c.vibration);
        });
        game::VibrationManger* sound = game::VibrationManger::GetInstance();
        ASSERT_NE(sound, nullptr);
        auto* music = sound->gameObject().GetComponent<eng::AudioSource>();
        sound->OnChangeBackMusic(1);
        ASSERT_EQ(sound->Clips.size(), 2u);
        // The track changes even with the music switched off; only playing depends on the switch.
        // That lets a later switch-on play the right track.
        EXPECT_EQ(music->clip, sound->Clips[1]);
        EXPECT_EQ(music->isPlaying(), c.audio == 1) << c.audio << c.vibration;

        uint64_t before = game.engine.haptics().count();
        // Both counts are taken just before the call and compared with no frame run in between, so
        // the temporary sound object still exists and nothing else can change the totals.
        size_t objects = game.engine.world().objectCount();
        sound->TriggerVibrate();
        EXPECT_EQ(game.engine.haptics().count() - before, c.vibration == 1 ? 1u : 0u);
        // The hit sound plays on a temporary object, with the sound switch off as well.
        EXPECT_EQ(game.engine.world().objectCount() - objects, c.vibration == 1 ? 1u : 0u);
    }
}

// Starting a match selects the battle track, and that must not restart music the player has turned
// off. Switching the sound on then plays the track already selected, without another change of
// music.
TEST(SoundSwitches, SoundOffAtMatchStartKeepsTheBattleMusicSilentUntilSwitchedOn) {
    FlowGame game(1, [](eng::Prefs& p) { p.SetInt("data_audio_state", 0); });
    game::VibrationManger* sound = game::VibrationManger::GetInstance();
    auto* music = sound->gameObject().GetComponent<eng::AudioSource>();
    EXPECT_FALSE(music->isPlaying());  // the first frame paused what the scene started
    game.Click(game.home(), "btn_game");
    EXPECT_EQ(music->clip, sound->Clips[1]);
    EXPECT_FALSE(music->isPlaying());
    sound->OnAudioState(true);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
