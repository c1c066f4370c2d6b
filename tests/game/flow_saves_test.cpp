// A returning player whose save holds values that mean nothing, and a game whose progress
// cannot be saved: the game starts from the nearest sound values and says what it did.
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "flow_game.h"
#include "game/data/data_infos.h"
#include "game/data/player_data.h"
#include "game/flow/save_notice.h"
#include "harness/game_harness.h"

namespace {

using game::DataInfos;

bool AnyLineWith(const std::vector<std::string>& lines, std::string_view a, std::string_view b) {
    for (const auto& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

TEST(FlowSaves, MeaninglessValuesFallBackAndCountersStopAtTheIntRange) {
    flowtest::FlowGame game(7, [](eng::Prefs& prefs) {
        prefs.SetInt(DataInfos::TuoLuoSelect, 11);
        prefs.SetInt(DataInfos::SceneSelect, 999);
        prefs.SetInt(DataInfos::Player_level, INT_MAX);
        prefs.SetInt(DataInfos::Player_Fail_number, INT_MAX);
        prefs.SetInt(DataInfos::Player_total_gold, -50);
    });
    ASSERT_TRUE(game.loaded);
    eng::Prefs& prefs = game.prefs();
    EXPECT_EQ(prefs.GetInt(DataInfos::TuoLuoSelect), 1);
    EXPECT_EQ(prefs.GetInt(DataInfos::SceneSelect), 1);
    EXPECT_EQ(prefs.GetInt(DataInfos::Player_total_gold), 0);
    EXPECT_TRUE(game.main().player) << "a top to play with";
    EXPECT_TRUE(game.main().play_scene) << "an arena to play on";
    // The missing arena is one error line naming the key and the value.
    int arenaLines = 0;
    for (const auto& e : game.log.errors())
        arenaLines += e.find("SceneSelect") != std::string::npos;
    EXPECT_EQ(arenaLines, 1) << ::testing::PrintToString(game.log.errors());
    EXPECT_TRUE(AnyLineWith(game.log.errors(), "SceneSelect", "999"));
    EXPECT_FALSE(game.engine.quitRequested());

    EXPECT_EQ(game.main().playerDatas->player_level, INT_MAX);
    game.main().OnSuccessBackHome();
    EXPECT_EQ(game.main().playerDatas->player_level, INT_MAX);
    EXPECT_EQ(prefs.GetInt(DataInfos::Player_level), INT_MAX);
    game.Frames(2);
    game.main().OnFailBackHome();
    EXPECT_EQ(prefs.GetInt(DataInfos::Player_Fail_number), INT_MAX);
}

// A real game whose saved settings could not be opened for writing.
testkit::GameOptions SavingOff() {
    testkit::GameOptions o;
    o.prefs = eng::Prefs::InMemory("disk full");
    return o;
}

TEST(FlowSaves, SavingOffShowsANoticeOnTheHomeScreen) {
    {
        flowtest::FlowGame saving;
        ASSERT_TRUE(saving.loaded);
        ui::GObject* notice = saving.home()->GetChild("save_notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->visible()) << "no notice while saving works";
    }
    testkit::GameHarness game(SavingOff());
    ASSERT_TRUE(game.loaded);
    ui::GComponent* home = game::GameMainUI::gcom_main_ui.get();
    ASSERT_NE(home, nullptr);
    ui::GObject* notice = home->GetChild("save_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->visible());
    ui::GObject* text = notice->asCom()->GetChild("txt_save_notice");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "无法保存进度：本次游戏的进度不会被保存");
}

// A host's copy of the store (a browser's IndexedDB) that fails and then works again: the
// same line as a failing write, then a moment of "works again", then nothing.
TEST(FlowSaves, ACopyThatFailsShowsTheRetryLineAndThenThatSavingWorksAgain) {
    flowtest::FlowGame game;
    ASSERT_TRUE(game.loaded);
    ui::GObject* notice = game.home()->GetChild("save_notice");
    ASSERT_NE(notice, nullptr);
    auto text = [&] { return game.HomeText("txt_save_notice"); };
    game.prefs().ReportDurableCopy(false, "QuotaExceededError");
    game.Frames(2);
    EXPECT_TRUE(notice->visible());
    EXPECT_EQ(text(), "暂时无法保存进度，正在重试…");
    game.Seconds(game::SaveNotice::kAgainSeconds + 1);
    EXPECT_TRUE(notice->visible()) << "for as long as it fails";
    game.prefs().ReportDurableCopy(true);
    game.Frames(2);
    EXPECT_TRUE(notice->visible());
    EXPECT_EQ(text(), "进度又可以保存了");
    game.Seconds(game::SaveNotice::kAgainSeconds + 0.5);
    EXPECT_FALSE(notice->visible()) << "and then it goes";
}

}  // namespace
