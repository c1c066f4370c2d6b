// Match start on the real scene: the staged matchmaking's timeline, the match size and the
// arena scale by level, the HUD, and the start-of-match placement of the player's top.
#include <gtest/gtest.h>

#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data.h"
#include "game/flow/matchmaking.h"
#include "game/ui/battle_ui.h"
#include "tests/game/flow_game.h"
#include "uikit/transition.h"
#include "uikit/world_panel.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using flowtest::FlowGame;
using game::GameMainUI;

int Buffs(FlowGame& game) {
    return static_cast<int>(game.engine.world().FindAllWithTag("buff").size());
}

TEST(FlowMatchmaking, MatchSizeByLevel) {
    struct Case {
        int level, enemies;
    } cases[] = {{1, 2}, {2, 2}, {3, 3}, {6, 4}, {53, 19}, {54, 20}, {55, 20}, {56, 20}, {500, 20}};
    for (const Case& c : cases) EXPECT_EQ(game::MatchSize(c.level), c.enemies) << c.level;
}

class Timeline : public ::testing::TestWithParam<int> {};

TEST_P(Timeline, EnemiesJoinHalfASecondApartThenTheBattleStartsAndThePowerUpFollows) {
    const int level = GetParam();
    const int n = game::MatchSize(level);
    FlowGame game(11, [&](eng::Prefs& p) { p.SetInt(game::DataInfos::Player_level, level); });
    GameMainUI& main = game.main();
    auto pipei = [&] { return game::FindText(main.battle_panel.get(), "txt_pipei")->text(); };
    auto jiaru = [&] { return game::FindText(main.battle_panel.get(), "txt_jiaru")->text(); };
    const float arenaHome = main.play_scene->transform().localScale().x;

    game.Click(game.home(), "btn_game");
    const double t0 = game.now();
    EXPECT_EQ(pipei(), "正在匹配0/" + std::to_string(n));
    EXPECT_TRUE(main.battle_panel->visible());
    EXPECT_FALSE(main.btn_game->visible());
    EXPECT_FLOAT_EQ(main.play_scene->transform().localScale().x, n >= 4 ? 2.2f : arenaHome);

    // Two frames either side of each due time, so frame rounding cannot matter.
    auto runTo = [&](double t) { game.RunUntil([&] { return game.now() - t0 >= t; }, 60); };
    for (int i = 1; i <= n; ++i) {
        runTo(0.5 * i - 2 * flowtest::kFrame);
        EXPECT_EQ(main.enemy_list.size(), static_cast<size_t>(i - 1)) << "before enemy " << i;
        runTo(0.5 * i + 2 * flowtest::kFrame);
        ASSERT_EQ(main.enemy_list.size(), static_cast<size_t>(i)) << "after enemy " << i;
        if (i < n) {
            EXPECT_EQ(pipei(), "正在匹配" + std::to_string(i) + "/" + std::to_string(n));
            EXPECT_NE(jiaru().find("[/color] 加入战斗"), std::string::npos);
        }
    }
    EXPECT_EQ(jiaru(), "开始战斗");
    EXPECT_EQ(main.enemy_total_number, n);
    eng::Obj enemy = main.enemy_list.back();
    EXPECT_EQ(enemy->tag(), "enemy");

    runTo(0.5 * n + 1 - 2 * flowtest::kFrame);
    EXPECT_FALSE(main.t_main_game->playing());
    runTo(0.5 * n + 1 + 2 * flowtest::kFrame);
    EXPECT_TRUE(main.t_main_game->playing());

    // Home screen gone after "t_game" and the 0.4 s shrink; steering on when the camera lands.
    double exit = main.t_main_game->totalDuration() + 0.4;
    runTo(0.5 * n + 1 + exit + 0.1);
    EXPECT_FALSE(game.home()->visible());
    EXPECT_TRUE(GameMainUI::gcom_battleui && GameMainUI::gcom_battleui->isShowing());
    EXPECT_FALSE(game::InputManager::GetInstance()->isBattle);
    runTo(0.5 * n + 1 + exit + 1.1);
    EXPECT_TRUE(game::InputManager::GetInstance()->isBattle);

    // One power-up, on the field or already eaten by an enemy standing where it appeared.
    auto placed = [&] {
        int grown = 0;
        for (const eng::Obj& e : main.enemy_list)
            if (e && e->transform().localScale().x > 1.5f + 0.3f) ++grown;
        return Buffs(game) + grown;
    };
    runTo(0.5 * n + 11 - 2 * flowtest::kFrame);
    EXPECT_EQ(placed(), 0);
    runTo(0.5 * n + 11 + 2 * flowtest::kFrame);
    EXPECT_EQ(placed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, Timeline, ::testing::Values(1, 6, 54));

// A small name table makes a draw from the excluded records all but certain to show up.
TEST(FlowMatchmaking, EnemyNamesComeFromAllButTheLastTwoRecords) {
    FlowGame game(3, [](eng::Prefs& p) { p.SetInt(game::DataInfos::Player_level, 54); });
    std::vector<game::NameBase> names, saved;
    std::vector<game::TuoLuoBase> tops;
    for (auto& [id, n] : game::InitData::cfg_nameBase_list) saved.push_back(n);
    for (auto& [id, t] : game::InitData::cfg_tuoluobase_list) tops.push_back(t);
    for (int id = 1; id <= 4; ++id) names.push_back({id, "name" + std::to_string(id), ""});
    game::InitData::ClearTables();
    game::InitData::AddNames(names, "test");
    game::InitData::AddTuoLuos(tops, "test");

    game.Click(game.home(), "btn_game");
    game.Seconds(10.2);
    std::map<std::string, int> seen;
    for (const eng::Obj& e : game.main().enemy_list) {
        auto* panel = e->transform().Find("HeadBar")->GetComponent<ui::WorldPanel>();
        ++seen[panel->ui()->GetChild("title")->text()];
    }
    game::InitData::ClearTables();
    game::InitData::AddNames(saved, "restore");
    game::InitData::AddTuoLuos(tops, "restore");

    EXPECT_EQ(game.main().enemy_list.size(), 20u);
    EXPECT_EQ(seen.count("name3") + seen.count("name4"), 0u);
    EXPECT_EQ(seen["name1"] + seen["name2"], 20);
}

TEST(FlowMatchmaking, StartPlacementAndTheVolumeSkill) {
    for (bool tj : {false, true}) {
        FlowGame game;
        game.main().isSkill_tj = tj;
        game.Click(game.home(), "btn_game");
        eng::Transform& top = game.main().player->transform();
        EXPECT_FLOAT_EQ(top.localScale().x, tj ? 2.5f : 1.5f);
        EXPECT_FLOAT_EQ(top.localPosition().z, 0);
        EXPECT_EQ(game.main().fire_enemy_number, 0);
        EXPECT_TRUE(game.main().efffects);  // the slot is never empty in a match
    }
}

TEST(FlowMatchmaking, APowerUpLeftFromTheLastMatchGoesAtTheNextStart) {
    FlowGame game;
    game.Click(game.home(), "btn_game");
    game.Seconds(13);
    ASSERT_EQ(Buffs(game), 1);
    game.main().OnFailBackHome();
    game.Seconds(2);
    EXPECT_EQ(Buffs(game), 1);  // stays until the next match starts
    game.main().OnEnterGame();
    game.Frames(1);
    EXPECT_EQ(Buffs(game), 0);
}

// A match that ends before its power-up is due takes the power-up (and any late joiner)
// with it: nothing appears at home, and a quick restart gets exactly its own one.
TEST(FlowMatchmaking, TheRoutineStopsWhenItsMatchEnds) {
    struct Case {
        const char* name;
        double homeAfter;  // seconds after start when the match is left
    } cases[] = {{"during the joins", 0.7}, {"during the battle", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowGame game;
        GameMainUI& main = game.main();
        game.Click(game.home(), "btn_game");
        game.Seconds(c.homeAfter);
        main.OnFailBackHome();
        game.Seconds(12);
        EXPECT_EQ(Buffs(game), 0) << "no power-up at home";
        EXPECT_TRUE(main.enemy_list.empty()) << "no enemy joins at home";
        EXPECT_EQ(game.engine.world().FindAllWithTag("enemy").size(), 0u);

        // Quick restart: left again before its own power-up, then a third match plays on.
        game.Click(game.home(), "btn_game");
        game.Seconds(c.homeAfter);
        main.OnFailBackHome();
        game.Click(game.home(), "btn_game");
        game.Seconds(13);
        EXPECT_EQ(Buffs(game), 1);
        EXPECT_EQ(main.enemy_list.size(), 2u);
    }
}

// The bigger-match announcement is due a second after the return home; a start pressed
// within that second cancels it instead of letting it cover the matchmaking.
TEST(FlowMatchmaking, AStartWithinTheSecondCancelsTheBiggerMatchAnnouncement) {
    FlowGame game(5, [](eng::Prefs& p) { p.SetInt(game::DataInfos::Player_level, 2); });
    GameMainUI& main = game.main();
    main.OnSuccessBackHome();  // level 3: the announcement is queued
    game.Seconds(0.5);
    game.Click(game.home(), "btn_game");
    game.Seconds(1.5);
    EXPECT_FALSE(game.HomePanel("max_up")->visible());
    EXPECT_TRUE(main.battle_panel->visible());

    // Left alone it still shows after a second.
    main.playerDatas->player_level = 2;
    main.OnSuccessBackHome();
    game.Seconds(1.1);
    EXPECT_TRUE(game.HomePanel("max_up")->visible());
}

TEST(FlowHud, ShowsTheCountersAndOwnsTheLevelUpFlash) {
    FlowGame game;
    EXPECT_EQ(game::BattleUI::t0, nullptr);
    game.main().OnPlayerEffect(true);  // before the HUD was ever shown: no flash, no crash

    game::BattleUI* hud = GameMainUI::EnsureBattleUI();
    hud->Show();
    ASSERT_NE(game::BattleUI::t0, nullptr);
    game.main().enemy_total_number = 4;
    game.main().fire_enemy_number = 2;
    game.Frames(1);
    EXPECT_EQ(hud->txt_duishou->text(), "敌人：4");
    EXPECT_EQ(hud->txt_jisha->text(), "击杀：2");
    EXPECT_FALSE(game::FindChild(hud->contentPane(), "n5")->visible());

    game.main().OnPlayerEffect(true);
    EXPECT_TRUE(game::BattleUI::t0->playing());
}

}  // namespace
