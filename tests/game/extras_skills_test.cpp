// The skill offer after a match: its rolls, its two pages, buttons that act for the current
// offer only, and the skills in the next match.
#include <gtest/gtest.h>

#include <string>

#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "tests/game/extras_game.h"
#include "uikit/controller.h"
#include "uikit/loader.h"

namespace {

using extras::Game;
using game::GameMainUI;

struct Skill {
    int roll;  // of the 1 to 3 roll
    const char* text;
    const char* mark;
    bool GameMainUI::*flag;
    const std::string& event;
};

const Skill kSkills[] = {
    {1, "最大撞击力", "Skill_zhuangjili", &GameMainUI::isSkill_zjl, game::DataEvets::skill_zjl_get},
    {2, "最小后坐力", "Skill_houzuoli", &GameMainUI::isSkill_hzl, game::DataEvets::skill_hzl_get},
    {3, "最大体积", "Skill_tiji", &GameMainUI::isSkill_tj, game::DataEvets::skill_tj_get},
};

ui::GComponent* Offer(Game& game, int skill) {
    game.engine.random().Seed(extras::SeedForOffer(69 + skill * 7, skill));
    game.main().ShowTeShuUI();
    return game.HomePanel("teshu_ui");
}

int Page(ui::GComponent* panel) {
    return panel->GetController("c1")->selectedIndex();
}

void SetAllFlags(GameMainUI& main) {
    main.isSkill_zjl = main.isSkill_hzl = main.isSkill_tj = true;
}

TEST(SkillOffer, RollsBelow69MakeNoOfferAndEveryRollClearsTheFlags) {
    Game game;
    GameMainUI& main = game.main();
    ui::GComponent* panel = game.HomePanel("teshu_ui");
    struct Case {
        int roll;
        bool offer;
    };
    for (Case c : {Case{1, false}, Case{68, false}, Case{69, true}, Case{100, true}}) {
        SCOPED_TRACE(c.roll);
        panel->SetVisible(false);
        SetAllFlags(main);
        game.engine.random().Seed(extras::SeedForOffer(c.roll));
        main.ShowTeShuUI();
        EXPECT_EQ(panel->visible(), c.offer);
        EXPECT_FALSE(main.isSkill_zjl || main.isSkill_hzl || main.isSkill_tj);
    }
}

TEST(SkillOffer, FirstOfferOfEachSkillIsFreeThenItCostsAVideoForGood) {
    Game game([](eng::Prefs& prefs) {
        prefs.SetInt(game::DataInfos::ShopKey(3), 1);
        prefs.SetInt(game::DataInfos::TuoLuoSelect, 3);
    });
    GameMainUI& main = game.main();
    for (const Skill& s : kSkills) {
        SCOPED_TRACE(s.text);
        ui::GComponent* panel = Offer(game, s.roll);
        ASSERT_TRUE(panel->visible());
        EXPECT_EQ(game::FindText(panel, "decs")->text(), s.text);
        EXPECT_EQ(game::FindLoader(panel, "icon")->url(), "ui://TuoLuo/tl3");
        EXPECT_EQ(Page(panel), 0);
        Game::Click(panel, "btn_use");
        EXPECT_EQ(game.prefs().GetInt(s.mark), 1);
        EXPECT_TRUE(main.*s.flag);
        EXPECT_FALSE(panel->visible());

        // Paid from now on; a granted video sets the flag but never the free mark back.
        for (int round = 0; round < 2; ++round) {
            panel = Offer(game, s.roll);
            EXPECT_FALSE(main.*s.flag);
            EXPECT_EQ(Page(panel), 1);
            game.engine.events().Broadcast(s.event);
            EXPECT_TRUE(main.*s.flag);
            EXPECT_FALSE(panel->visible());
            EXPECT_EQ(game.prefs().GetInt(s.mark), 1);
        }
        panel = Offer(game, s.roll);
        Game::Click(panel, "btn_not");
        EXPECT_FALSE(panel->visible());
        EXPECT_FALSE(main.*s.flag);
    }
}

TEST(SkillOffer, ButtonsOfAnEarlierOfferDoNothingForTheNextOne) {
    Game game([](eng::Prefs& prefs) { prefs.SetInt("Skill_zhuangjili", 1); });
    GameMainUI& main = game.main();
    game.WaitForVideo();

    ui::GComponent* panel = Offer(game, 1);  // impact, against a video
    ASSERT_EQ(Page(panel), 1);
    panel = Offer(game, 2);  // recoil, free
    ASSERT_EQ(Page(panel), 0);

    Game::Click(panel, "btn_not");
    EXPECT_TRUE(panel->visible());
    Game::Click(panel, "btn_ads");
    game.Seconds(0.25);  // a granted video pays on the next frame
    EXPECT_FALSE(main.isSkill_zjl) << "the earlier offer's video was asked for";
    EXPECT_TRUE(panel->visible());

    Game::Click(panel, "btn_use");
    EXPECT_TRUE(main.isSkill_hzl);
    EXPECT_FALSE(main.isSkill_zjl);
    EXPECT_EQ(game.prefs().GetInt("Skill_houzuoli"), 1);

    // And the free offer's "btn_use" is gone once a paid offer replaces it.
    panel = Offer(game, 1);
    Game::Click(panel, "btn_use");
    EXPECT_FALSE(main.isSkill_hzl);
    EXPECT_TRUE(panel->visible());
    Game::Click(panel, "btn_ads");
    EXPECT_TRUE(game.RunUntil([&] { return main.isSkill_zjl; }, 5)) << "no video for impact";
    EXPECT_FALSE(panel->visible());
}

TEST(SkillOffer, ASkillTakenAtHomeServesTheNextMatchOnly) {
    // 0: no skill taken; the volume skill alone changes the start size.
    for (int roll : {0, 1, 2, 3}) {
        SCOPED_TRACE(roll);
        Game game;
        GameMainUI& main = game.main();
        if (roll) Game::Click(Offer(game, roll), "btn_use");
        main.OnEnterGame();
        ASSERT_TRUE(main.player);
        float want = roll == 3 ? 2.5f : 1.5f;
        eng::Vec3 s = main.player->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, want);
        EXPECT_FLOAT_EQ(s.y, want);
        EXPECT_FLOAT_EQ(s.z, want);
        // The battle reads the flags at every hit: they hold into the battle.
        game.Seconds(3);
        for (const Skill& k : kSkills) EXPECT_EQ(main.*k.flag, k.roll == roll) << k.text;

        main.OnSuccessBackHome();
        EXPECT_FALSE(main.isSkill_zjl || main.isSkill_hzl || main.isSkill_tj);
    }
}

}  // namespace
