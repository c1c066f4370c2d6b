// A victory whose window is closed with the game (a phone's swipe, a kill) keeps its win: the
// next start pays the base gold, the kills and the level, once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/success_ui.h"
#include "game/ui/ui_lookup.h"
#include "harness/game_harness.h"
#include "uikit/button.h"
#include "uikit/text_field.h"

namespace {

namespace fs = std::filesystem;
using game::DataInfos;
using game::GameMainUI;

class UncollectedVictoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::path(::testing::TempDir()) / "victory_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        eng::Prefs::Opened opened = eng::Prefs::Open(dir_.string());
        ASSERT_NE(opened.prefs, nullptr) << opened.error;
        opened.prefs->SetInt(DataInfos::Player_total_gold, 100);
        opened.prefs->SetInt(DataInfos::Player_level, 2);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One start of the game on the store in dir_.
    std::unique_ptr<testkit::GameHarness> Start() {
        testkit::GameOptions options;
        eng::Prefs::Opened opened = eng::Prefs::Open(dir_.string());
        EXPECT_NE(opened.prefs, nullptr) << opened.error;
        options.prefs = std::move(opened.prefs);
        auto game = std::make_unique<testkit::GameHarness>(std::move(options));
        EXPECT_TRUE(game->loaded);
        return game;
    }
    // A match won with 3 kills, its window showing 3 x 50 gold.
    static void WinAndShowTheWindow() {
        GameMainUI::GetInstance()->fire_enemy_number = 3;
        game::SuccessUI* win = GameMainUI::EnsureSuccessUI();
        win->Show();
        win->single_gold = 50;
        win->OnNumber();
    }
    int Saved(const std::string& key) {
        eng::Prefs::Opened opened = eng::Prefs::Open(dir_.string(), eng::Prefs::Access::ReadOnly);
        EXPECT_NE(opened.prefs, nullptr) << opened.error;
        return opened.prefs ? opened.prefs->GetInt(key) : -1;
    }
    void ExpectPaidOnce() {
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "the next start" : "the start after it");
            auto game = Start();
            EXPECT_EQ(game->prefs().GetInt(DataInfos::Player_total_gold), 250);
            EXPECT_EQ(game->prefs().GetInt(DataInfos::Player_total_reward), 3);
            EXPECT_EQ(game->main().playerDatas->player_level, 3);
            EXPECT_EQ(game::FindText(GameMainUI::gcom_main_ui.get(), "txt_dengji")->text(),
                      "Level：3");
        }
        EXPECT_EQ(Saved(DataInfos::Victory_uncollected_gold), 0);
    }
    fs::path dir_;
};

TEST_F(UncollectedVictoryTest, TheGameClosedOnTheVictoryWindowIsPaidAtTheNextStart) {
    {
        auto game = Start();
        WinAndShowTheWindow();
        EXPECT_EQ(game->prefs().GetInt(DataInfos::Player_total_gold), 100) << "not paid yet";
    }  // closed here, as by the window's close button
    ExpectPaidOnce();
}

TEST_F(UncollectedVictoryTest, AKilledGameOnTheVictoryWindowIsPaidAtTheNextStart) {
    // Nothing of the run is torn down: the process just ends, as a phone's swipe kills it.
    EXPECT_EXIT(
        {
            auto game = Start();
            WinAndShowTheWindow();
            _exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    ExpectPaidOnce();
}

TEST_F(UncollectedVictoryTest, ContinuePaysOnceAndLeavesNothingForTheNextStart) {
    {
        auto game = Start();
        WinAndShowTheWindow();
        game::FindButton(GameMainUI::gcom_successui->contentPane(), "btn_jixu")->FireClick();
        EXPECT_EQ(game->prefs().GetInt(DataInfos::Player_total_gold), 250);
    }
    EXPECT_EQ(Saved(DataInfos::Victory_uncollected_gold), 0);
    ExpectPaidOnce();
}

}  // namespace
