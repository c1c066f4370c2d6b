// The home screen leaving for battle: its 0.4-second shrink is about the middle of the screen.
#include <gtest/gtest.h>

#include "game/ui/battle_ui.h"
#include "game/ui/failed_ui.h"
#include "tests/game/flow_game.h"
#include "uikit/button.h"
#include "uikit/root.h"

namespace {

using flowtest::FlowGame;

TEST(FlowHomeExit, TheShrinkKeepsTheHomeScreenCentred) {
    FlowGame game;
    ASSERT_TRUE(game.loaded);
    ui::GComponent* home = game.home();
    game.Click(home, "btn_game");
    ui::GRoot* root = ui::GRoot::inst();
    int checked = 0;
    for (int f = 0; f < 60 * 5 && home->visible(); ++f) {
        game.Frames(1);
        float s = home->scaleX();
        if (s >= 1 || s <= 0) continue;
        ui::Vec2 mid = home->LocalToGlobal({home->width() * 0.5f, home->height() * 0.5f});
        EXPECT_NEAR(mid.x, root->width() * 0.5f, 1) << "scale " << s;
        EXPECT_NEAR(mid.y, root->height() * 0.5f, 1) << "scale " << s;
        // Its top-left corner moves in towards the middle as it shrinks.
        ui::Vec2 corner = home->LocalToGlobal({0, 0});
        EXPECT_NEAR(corner.x, root->width() * 0.5f * (1 - s), 1);
        ++checked;
    }
    EXPECT_GE(checked, 15);  // about 0.4 s of frames mid-shrink
    EXPECT_FALSE(home->visible());
}

// Back home, the start button slides in again; a quick tap where it belongs starts the next
// match all the same, at any moment of the slide.
TEST(FlowHomeExit, ATapOnStartRightAfterComingHomeStartsTheNextMatch) {
    for (int wait : {1, 3, 6, 12}) {
        SCOPED_TRACE(wait);
        FlowGame game;
        ASSERT_TRUE(game.loaded);
        ui::GButton* start = game.main().btn_game.get();
        ui::Vec2 mid = start->LocalToGlobal({start->width() / 2, start->height() / 2});
        game.Click(game.home(), "btn_game");
        ASSERT_TRUE(game.RunUntil(flowtest::InBattle, 30));
        game::GameMainUI::gcom_battleui->Hide();
        game::GameMainUI::EnsureFailedUI()->Show();
        game.Click(game::GameMainUI::gcom_failedui->contentPane(), "btn_exit");
        game.HomePanel("teshu_ui")->SetVisible(false);  // an offer would cover the button
        game.Frames(wait);
        float scale = ui::GRoot::inst()->contentScaleFactor();
        float ph = static_cast<float>(game.engine.platform().DrawableHeight());
        eng::Vec2 px{mid.x * scale, ph - mid.y * scale};
        uint64_t f = game.engine.time().frameCount;
        game.engine.script().Press(f, px);
        game.engine.script().Release(f + 4, px);
        game.Frames(6);
        EXPECT_TRUE(game.HomePanel("battle")->visible()) << "matchmaking has begun";
    }
}

}  // namespace
