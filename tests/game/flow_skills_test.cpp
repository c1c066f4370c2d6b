// Skill offers after a match and the level-up effects.
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/render/particle_system.h"
#include "game/data/data_infos.h"
#include "tests/game/flow_game.h"
#include "uikit/controller.h"
#include "uikit/loader.h"

namespace {

using flowtest::FlowGame;
using game::GameMainUI;

// Rolls offers until one for `skill` shows (the rolls are the game's own).
ui::GComponent* OfferOf(FlowGame& game, const std::string& skill) {
    // Each pass hides the panel first, so a visible panel after ShowTeShuUI means that this very
    // call made an offer. Without the hiding, an offer left open by an earlier pass would count as
    // a new one.
    ui::GComponent* panel = game.HomePanel("teshu_ui");
    for (int i = 0; i < 500; ++i) {
        panel->SetVisible(false);
        game.main().ShowTeShuUI();
        if (panel->visible() && game::FindText(panel, "decs")->text() == skill) return panel;
    }
    // After 500 misses the test is marked failed but goes on: the caller still gets the panel,
    // showing whatever was rolled last.
    ADD_FAILURE() << "no offer of " << skill;
    return panel;
}

int Page(ui::GComponent* panel) {
    return panel->GetController("c1")->selectedIndex();
}

// The three offers share one game because each builds on the saved mark of the one before: taking
// the free offer sets Skill_tiji to 1, and from then on the same skill comes up on page 1, with
// the video and refuse buttons.
TEST(SkillOffer, FirstOfferIsFreeLaterOnesCostAVideoAndTheMarkNeverGoesBack) {
    FlowGame game;
    game.Seconds(2);  // a rewarded video has loaded
    GameMainUI& main = game.main();

    ui::GComponent* panel = OfferOf(game, "最大体积");
    EXPECT_EQ(Page(panel), 0);
    EXPECT_EQ(game::FindLoader(panel, "icon")->url(), "ui://TuoLuo/tl1");
    game.Click(panel, "btn_use");
    EXPECT_EQ(game.prefs().GetInt("Skill_tiji"), 1);
    EXPECT_TRUE(main.isSkill_tj);
    EXPECT_FALSE(panel->visible());

    panel = OfferOf(game, "最大体积");  // the roll itself cleared the flag
    EXPECT_FALSE(main.isSkill_tj);
    EXPECT_EQ(Page(panel), 1);
    game.Click(panel, "btn_ads");
    // The reward arrives only once the video has played, so the flag and the panel are checked
    // after half a second, not right after the click.
    game.Seconds(0.5);
    EXPECT_TRUE(main.isSkill_tj);
    EXPECT_FALSE(panel->visible());
    // Still 1 after a second grant: the value marks that the free offer is used up and does not
    // count grants.
    EXPECT_EQ(game.prefs().GetInt("Skill_tiji"), 1);

    panel = OfferOf(game, "最大体积");
    EXPECT_EQ(Page(panel), 1);
    game.Click(panel, "btn_not");
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(main.isSkill_tj);
}

// Two offers are rolled with no click between them, on the same panel and buttons. If the first
// offer's handler stayed on btn_use, the click would also grant isSkill_zjl and write its mark.
// Both start on page 0 because the mark is kept per skill and neither has been taken.
TEST(SkillOffer, TheButtonsActForTheCurrentOfferOnly) {
    FlowGame game;
    GameMainUI& main = game.main();
    ui::GComponent* panel = OfferOf(game, "最大撞击力");
    ASSERT_EQ(Page(panel), 0);
    panel = OfferOf(game, "最小后坐力");
    ASSERT_EQ(Page(panel), 0);
    game.Click(panel, "btn_use");
    EXPECT_TRUE(main.isSkill_hzl);
    EXPECT_FALSE(main.isSkill_zjl);
    EXPECT_EQ(game.prefs().GetInt("Skill_houzuoli"), 1);
    EXPECT_EQ(game.prefs().GetInt("Skill_zhuangjili"), 0);
}

TEST(FlowEffects, TheSlotTakesTheLevelUpEffectOnlyWhenEmpty) {
    FlowGame game;
    GameMainUI& main = game.main();
    eng::Obj appearance = main.efffects;
    ASSERT_TRUE(appearance);
    main.OnPlayerEffect(true);
    EXPECT_EQ(main.efffects, appearance);  // still the appearance effect

    // Destroying the object empties the slot, so the next call has to make a new effect.
    // OnPlayerEffect(false) creates it switched off under the player, and OnPlayerEffect(true)
    // then switches on that same object.
    game.engine.world().Destroy(main.efffects);
    game.Frames(1);
    main.OnPlayerEffect(false);
    ASSERT_TRUE(main.efffects);
    EXPECT_FALSE(main.efffects == appearance);
    EXPECT_FALSE(main.efffects->activeSelf());
    EXPECT_EQ(main.efffects->transform().parent(), main.player);
    main.OnPlayerEffect(true);
    EXPECT_TRUE(main.efffects->activeSelf());
    EXPECT_TRUE(main.efffects->GetComponentInChildren<eng::ParticleSystem>()->isPlaying());
}

TEST(FlowEffects, APowerUpEffectOnAnEnemyGoesAfterTwoSeconds) {
    FlowGame game;
    eng::Obj top = game.engine.world().CreateObject("enemy");
    game.main().OnBuffEffect(top);
    ASSERT_EQ(top->transform().childCount(), 1);
    eng::Obj effect = top->transform().GetChild(0);
    EXPECT_TRUE(effect->activeInHierarchy());
    // The checks stand on both sides of the limit: at 1.9 seconds the effect is alive, at 2.1 it
    // is gone, and the handle then tests false.
    game.Seconds(1.9);
    EXPECT_TRUE(effect);
    game.Seconds(0.2);
    EXPECT_FALSE(effect);
}

}  // namespace
