// The shipped UI package holds every child the screens require: each window, once built, finds
// them all, and nothing stops the game.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/success_ui.h"
#include "tests/game/flow_game.h"
#include "tests/harness/log_capture.h"

namespace {

using flowtest::FlowGame;
using game::GameMainUI;

TEST(UiRequiredChildren, EveryScreenOfTheShippedPackageHasWhatItRequires) {
    testkit::LogCapture log;
    FlowGame game;
    ASSERT_NE(game.home(), nullptr);
    GameMainUI::EnsureBattleUI()->Show();
    GameMainUI::EnsureSuccessUI()->Show();
    GameMainUI::EnsureFailedUI()->Show();
    game.Click(game.home(), "btn_select");
    game.Frames(2);
    GameMainUI::gcom_selectui->Hide();
    game.main().OnSet();
    game.Frames(2);
    for (const std::string& line : log.errors())
        EXPECT_EQ(line.find("lacks required"), std::string::npos) << line;
    EXPECT_FALSE(game.engine.quitRequested());
    EXPECT_EQ(game.engine.exitCode(), 0);
}

}  // namespace
