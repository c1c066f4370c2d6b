// The autoplay bot on the skill offer: it takes a free skill and turns down a paid one.
#include <gtest/gtest.h>

#include <sstream>

#include "game/autoplay/autoplay.h"
#include "tests/game/extras_game.h"
#include "uikit/controller.h"

namespace {

using extras::Game;

TEST(ExtrasAutoplay, TakesFreeSkillsAndDismissesPaidOffers) {
    for (bool paid : {false, true}) {
        SCOPED_TRACE(paid);
        Game game([&](eng::Prefs& prefs) { prefs.SetInt("Skill_tiji", paid ? 1 : 0); });
        game::GameMainUI& main = game.main();
        ui::GComponent* panel = game.HomePanel("teshu_ui");
        game.engine.random().Seed(extras::SeedForOffer(90, 3));  // maximum volume
        main.ShowTeShuUI();
        ASSERT_TRUE(panel->visible());
        ASSERT_EQ(panel->GetController("c1")->selectedIndex(), paid ? 1 : 0);

        std::ostringstream out;
        game::Autoplay bot(game.engine, 1, out);
        for (int i = 0; i < 120 && panel->visible(); ++i) {
            bot.Step();
            game.Frames(1);
        }
        EXPECT_FALSE(panel->visible());
        EXPECT_EQ(main.isSkill_tj, !paid);
        EXPECT_EQ(game.prefs().GetInt("Skill_tiji"), 1);
    }
}

}  // namespace
