// The home screen leaving for battle: its 0.4-second shrink is about the middle of the screen.
#include <gtest/gtest.h>

#include "tests/game/flow_game.h"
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

}  // namespace
