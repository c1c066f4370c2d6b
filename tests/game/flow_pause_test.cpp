// The pause of a battle: the pause button and the back key hold the whole match (tops, time,
// timers) on the pause panel; resume carries on where it stopped; give up is a defeat taken
// home exactly as the defeat window's home button takes it; an app sent away in battle comes
// back paused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "tests/game/flow_game.h"

namespace {

using flowtest::FlowGame;
using flowtest::InBattle;
using game::DataInfos;
using game::GameMainUI;

bool StartBattle(FlowGame& game) {
    game.Click(game.home(), "btn_game");
    return game.RunUntil(InBattle, 30);
}

ui::GComponent* HudContent() {
    return GameMainUI::gcom_battleui->contentPane();
}

void Back(FlowGame& game) {
    game.engine.script().Key(game.engine.time().frameCount, "escape");
    game.Frames(2);
}

std::vector<eng::Vec3> Tops(FlowGame& game) {
    std::vector<eng::Vec3> out{game.main().player->transform().position()};
    for (const eng::Obj& enemy : game.main().enemy_list)
        out.push_back(enemy->transform().position());
    return out;
}

TEST(Pause, HoldsTheWholeBattleUntilResumedByItsButtonOrTheBackKey) {
    FlowGame game;
    ASSERT_TRUE(StartBattle(game));
    game.Seconds(6);  // the enemies roam from 5 s on
    game.Click(HudContent(), "btn_pause");
    ASSERT_TRUE(game.main().isPaused());
    EXPECT_TRUE(GameMainUI::gcom_battleui->pausePanelShown());
    game.Frames(1);
    std::vector<eng::Vec3> held = Tops(game);
    double time = game.now();
    game.Frames(120);
    EXPECT_EQ(game.now(), time);
    std::vector<eng::Vec3> after = Tops(game);
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(after[i].x, held[i].x) << "top " << i;
        EXPECT_EQ(after[i].z, held[i].z) << "top " << i;
    }

    Back(game);
    EXPECT_FALSE(game.main().isPaused());
    EXPECT_FALSE(GameMainUI::gcom_battleui->pausePanelShown());
    game.Frames(30);
    EXPECT_GT(game.now(), time);
    EXPECT_TRUE(InBattle());

    Back(game);  // in battle, back pauses
    ASSERT_TRUE(game.main().isPaused());
    game.Click(GameMainUI::gcom_battleui->contentPane(), "btn_resume");
    game.Frames(2);
    EXPECT_FALSE(game.main().isPaused());
    EXPECT_TRUE(InBattle());
}

// The saved values and the state a way home leaves behind.
struct Home {
    int defeats, level, reward, gold, enemies;
    bool homeShown, battle, paused;
    game::MatchState state;
    game::MatchResult result;  // the match's owner counts a give-up as the defeat it is
    bool operator==(const Home&) const = default;
};

Home After(FlowGame& game) {
    eng::Prefs& p = game.prefs();
    return {p.GetInt(DataInfos::Player_Fail_number),
            p.GetInt(DataInfos::Player_level),
            p.GetInt(DataInfos::Player_total_reward),
            p.GetInt(DataInfos::Player_total_gold),
            static_cast<int>(game.main().enemy_list.size()),
            game.home()->visible(),
            InBattle(),
            game.main().isPaused(),
            game.main().match().state(),
            game.main().match().result()};
}

TEST(Pause, GiveUpGoesHomeAsTheDefeatWindowsHomeButtonDoes) {
    auto play = [](bool giveUp) {
        FlowGame game(11);
        EXPECT_TRUE(StartBattle(game));
        game.main().fire_enemy_number = 1;  // a kill, to be credited once
        if (giveUp) {
            game.Click(HudContent(), "btn_pause");
            game.Click(HudContent(), "btn_giveup");
        } else {
            GameMainUI::gcom_battleui->Hide();  // as the player's top going out does
            GameMainUI::EnsureFailedUI()->Show();
            game.Click(GameMainUI::gcom_failedui->contentPane(), "btn_exit");
        }
        game.Frames(2);
        EXPECT_FALSE(GameMainUI::gcom_battleui->isShowing());
        return After(game);
    };
    Home defeat = play(false), gaveUp = play(true);
    EXPECT_EQ(gaveUp.defeats, 1);
    EXPECT_EQ(gaveUp.reward, defeat.reward);
    EXPECT_TRUE(gaveUp.homeShown);
    EXPECT_FALSE(gaveUp.paused);
    EXPECT_EQ(gaveUp.state, game::MatchState::Home);
    EXPECT_EQ(gaveUp.result, game::MatchResult::Lost);
    EXPECT_TRUE(gaveUp == defeat);
}

TEST(Pause, AnAppSentAwayInBattleComesBackOnThePausePanelButNotAtHome) {
    FlowGame game;
    auto away = [&] {
        uint64_t f = game.engine.time().frameCount;
        game.engine.script().At(f, {eng::InputEventType::Suspend, 0, 0, {}});
        game.engine.script().At(f + 5, {eng::InputEventType::Resume, 0, 0, {}});
        game.Frames(8);
    };
    away();
    EXPECT_FALSE(game.main().isPaused()) << "nothing to hold on the home screen";

    ASSERT_TRUE(StartBattle(game));
    away();
    EXPECT_TRUE(game.main().isPaused());
    EXPECT_TRUE(GameMainUI::gcom_battleui->pausePanelShown());
    game.Click(HudContent(), "btn_resume");
    game.Frames(2);
    EXPECT_TRUE(InBattle());
    EXPECT_FALSE(game.main().isPaused());
}

TEST(Pause, TheButtonDoesNothingOutsideABattle) {
    FlowGame game;
    game.Click(game.home(), "btn_game");
    ASSERT_TRUE(game.RunUntil(
        [] { return GameMainUI::gcom_battleui && GameMainUI::gcom_battleui->isShowing(); }, 30));
    ASSERT_FALSE(InBattle()) << "the camera is still flying in";
    game.Click(HudContent(), "btn_pause");
    EXPECT_FALSE(game.main().isPaused());
    EXPECT_TRUE(game.RunUntil(InBattle, 3));
}

}  // namespace
