// Developer mode: a player's run has no tuning panels and ignores the developer keys; with it
// on they work, and nothing breaks after K has disposed the whole UI.
#include <gtest/gtest.h>

#include <string>

#include "engine/devui/devui.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/data/player_data.h"
#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/success_ui.h"
#include "tests/game/flow_game.h"
#include "uikit/list.h"
#include "uikit/loader.h"
#include "uikit/root.h"
#include "uikit/transition.h"

namespace {

using flowtest::FlowGame;
using flowtest::InBattle;
using game::DataInfos;
using game::GameMainUI;

void PressKey(FlowGame& game, const char* key) {
    game.engine.script().Key(game.engine.time().frameCount, key);
    game.Frames(2);
}

// Black or white: how the shop strip shows the first icon's top.
bool FirstIconLit() {
    ui::GList* list = GameMainUI::gcom_selectui->list_shop.get();
    ui::GLoader* icon = game::FindLoader(list->GetChildAt(0)->asCom(), "icon");
    return icon->color().r > 0.5f;
}

TEST(FlowDeveloper, PanelsAndKeysOnlyInDeveloperMode) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer mode" : "player's run");
        FlowGame game(7, {}, developer);
        ASSERT_TRUE(game.loaded);
        // The "Forces" and "Match" corner buttons.
        EXPECT_EQ(game.engine.devui().panelCount(), developer ? 2u : 0u);

        // A: the shop strip is drawn again (here after its top's state changed under it).
        game.main().OnSelectTuoLuo();
        ASSERT_TRUE(FirstIconLit());
        game.prefs().SetInt(DataInfos::ShopKey(1), 0);
        PressKey(game, "a");
        EXPECT_EQ(FirstIconLit(), !developer);
        game.prefs().SetInt(DataInfos::ShopKey(1), 1);
        GameMainUI::gcom_selectui->Hide();

        // P in battle: the level-up flash of the HUD.
        game.Click(game.home(), "btn_game");
        ASSERT_TRUE(game.RunUntil(InBattle, 30));
        ui::Transition* flash = game::BattleUI::t0;
        ASSERT_NE(flash, nullptr);
        ASSERT_FALSE(flash->playing());
        PressKey(game, "p");
        EXPECT_EQ(flash->playing(), developer);

        // K: the whole UI goes.
        int children = ui::GRoot::inst()->numChildren();
        ASSERT_GT(children, 0);
        PressKey(game, "k");
        EXPECT_EQ(ui::GRoot::inst()->numChildren(), developer ? 0 : children);
    }
}

// After K the gold key and leaving either result window carry on without the home screen:
// the saved results are right and each skipped step says so on the log.
TEST(FlowDeveloper, AfterKTheGoldKeyAndLeavingAResultWindowLogInsteadOfCrashing) {
    struct Case {
        const char* window;
        const char* button;
        int level, defeats;
    } cases[] = {{"SuccessUI", "btn_jixu", 2, 0}, {"FailedUI", "btn_exit", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        FlowGame game(7, {}, /*developerMode=*/true);
        game.Click(game.home(), "btn_game");
        ASSERT_TRUE(game.RunUntil(InBattle, 30));
        PressKey(game, "k");
        ASSERT_FALSE(GameMainUI::gcom_main_ui);

        PressKey(game, "g");
        EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_total_gold), 5000);

        ui::Window* window = std::string(c.window) == "SuccessUI"
                                 ? static_cast<ui::Window*>(GameMainUI::EnsureSuccessUI())
                                 : GameMainUI::EnsureFailedUI();
        window->Show();
        game.Frames(1);
        game.Click(window->contentPane(), c.button);
        game.Seconds(2);  // the camera flies home, a tip or an offer may follow
        EXPECT_FALSE(window->isShowing());
        EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_level), c.level);
        EXPECT_EQ(game.prefs().GetInt(DataInfos::Player_Fail_number), c.defeats);
        EXPECT_TRUE(game.main().enemy_list.empty());
        EXPECT_FALSE(InBattle());

        auto logged = [&](const std::string& step) {
            for (const std::string& e : game.log.errors())
                if (e.find(step) != std::string::npos) return true;
            return false;
        };
        EXPECT_TRUE(logged("ChangeGold: the home screen has been disposed"));
        EXPECT_TRUE(logged("RestoreHomeScreen: the home screen has been disposed"));
    }
}

}  // namespace
