// The back key (Escape, a phone's back button) closes the top-most window or panel the way
// its own back or close button does, does nothing on the bare home screen, and in battle
// pauses and resumes.
#include <gtest/gtest.h>

#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/tuning/test_apply.h"
#include "game/tuning/test_apply_scene_player.h"
#include "game/ui/battle_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "tests/game/flow_game.h"
#include "uikit/controller.h"
#include "uikit/text_input.h"

namespace {

using flowtest::FlowGame;
using game::DataInfos;
using game::GameMainUI;

void Back(FlowGame& game) {
    game.engine.script().Key(game.engine.time().frameCount, "escape");
    game.Frames(2);
}

bool ShopShowing() {
    return GameMainUI::gcom_selectui && GameMainUI::gcom_selectui->isShowing();
}
bool SettingsShowing() {
    return GameMainUI::gcom_setui && GameMainUI::gcom_setui->isShowing();
}

// What a player sees of the home screen, to tell "nothing happened".
struct HomeState {
    bool shop, settings, rename, offer, announcement, start;
    bool operator==(const HomeState&) const = default;
};
HomeState Seen(FlowGame& game) {
    return {ShopShowing(),
            SettingsShowing(),
            game.HomePanel("name_panel")->visible(),
            game.HomePanel("teshu_ui")->visible(),
            game.HomePanel("max_up")->visible(),
            game::FindButton(game.home(), "btn_game")->visible()};
}

TEST(FlowBack, ClosesTheTopMostWindowOrPanelOneAtATime) {
    FlowGame game;
    ASSERT_TRUE(game.loaded);
    const HomeState bare = Seen(game);
    Back(game);
    EXPECT_EQ(Seen(game), bare) << "the bare home screen has nothing to go back from";

    // The rename panel, with the shop opened over it and the settings over both.
    game.Click(game.home(), "btn_name");
    auto* input = game::FindChild(game.HomePanel("name_panel"), "txt_name")->asTextInput();
    input->SetText("不保存");
    game.main().OnSelectTuoLuo();
    game.main().OnSet();
    game.Frames(1);
    ASSERT_TRUE(ShopShowing() && SettingsShowing());

    Back(game);
    EXPECT_FALSE(SettingsShowing());
    EXPECT_TRUE(ShopShowing());
    eng::Obj topBefore = game.main().player;
    Back(game);
    EXPECT_FALSE(ShopShowing());
    EXPECT_FALSE(game.main().player == topBefore) << "as the shop's back button: top rebuilt";
    EXPECT_TRUE(game.HomePanel("name_panel")->visible());
    input->RequestFocus();  // typing in it, as the back key goes down
    Back(game);
    EXPECT_FALSE(game.HomePanel("name_panel")->visible());
    EXPECT_FALSE(input->focused()) << "a hidden field takes no more typing";
    EXPECT_NE(game.prefs().GetString(DataInfos::Player_Name), "不保存") << "back saves nothing";
    EXPECT_EQ(Seen(game), bare);
}

// Rolls until an offer shows (the rolls are the game's own).
ui::GComponent* Offer(FlowGame& game) {
    ui::GComponent* panel = game.HomePanel("teshu_ui");
    for (int i = 0; i < 200 && !panel->visible(); ++i) game.main().ShowTeShuUI();
    EXPECT_TRUE(panel->visible());
    return panel;
}

TEST(FlowBack, DeclinesASkillOfferAndDismissesTheAnnouncement) {
    const char* marks[] = {"Skill_zhuangjili", "Skill_houzuoli", "Skill_tiji"};
    FlowGame game;
    ui::GComponent* offer = Offer(game);
    ASSERT_EQ(offer->GetController("c1")->selectedIndex(), 0);  // free
    Back(game);
    EXPECT_FALSE(offer->visible());
    EXPECT_FALSE(game.main().isSkill_zjl || game.main().isSkill_hzl || game.main().isSkill_tj);
    for (const char* mark : marks) EXPECT_EQ(game.prefs().GetInt(mark), 0) << "still free";

    for (const char* mark : marks) game.prefs().SetInt(mark, 1);
    offer = Offer(game);
    ASSERT_EQ(offer->GetController("c1")->selectedIndex(), 1);  // against a video
    int notNow = 0;
    game::FindButton(offer, "btn_not")->onClick.Add([&] { ++notNow; });
    Back(game);
    EXPECT_EQ(notNow, 1);
    EXPECT_FALSE(offer->visible());

    // The announcement sits above the offer; each back closes one.
    offer = Offer(game);
    game.HomePanel("max_up")->SetVisible(true);
    Back(game);
    EXPECT_FALSE(game.HomePanel("max_up")->visible());
    EXPECT_TRUE(offer->visible());
}

TEST(FlowBack, ClosesAnOpenTuningSheetFirstAndPausesInBattle) {
    FlowGame game(7, {}, /*developerMode=*/true);  // the tuning sheets are developer tools
    game::TestApplyScenePlayer* sheet = game::TestApplyScenePlayer::Instance;
    ASSERT_NE(sheet, nullptr);
    game.main().OnSet();
    sheet->btn_peizhi.Click();
    game.Frames(1);
    Back(game);
    EXPECT_FALSE(sheet->peizhi_UI.activeSelf());
    EXPECT_TRUE(SettingsShowing());
    // The force sheet closes with back as with its own close button.
    game::TestApply::Instance->btn_peizhi.Click();
    game.Frames(1);
    ASSERT_TRUE(game::TestApply::Instance->peizhi_UI.activeSelf());
    Back(game);
    EXPECT_FALSE(game::TestApply::Instance->peizhi_UI.activeSelf());
    EXPECT_TRUE(SettingsShowing());
    Back(game);
    EXPECT_FALSE(SettingsShowing());

    // Matchmaking: nothing to go back from. Battle: back pauses, and back again resumes.
    game.Click(game.home(), "btn_game");
    game.Seconds(0.3);
    Back(game);
    EXPECT_TRUE(game.HomePanel("battle")->visible());
    ASSERT_TRUE(game.RunUntil(
        [] {
            auto* input = game::InputManager::GetInstance();
            return input && input->isBattle;
        },
        30));
    Back(game);
    EXPECT_TRUE(game::InputManager::GetInstance()->isBattle);
    EXPECT_TRUE(GameMainUI::gcom_battleui->isShowing());
    EXPECT_FALSE(game.home()->visible());
    EXPECT_TRUE(game.main().isPaused());
    EXPECT_TRUE(GameMainUI::gcom_battleui->pausePanelShown());
    Back(game);
    EXPECT_FALSE(game.main().isPaused());
    EXPECT_FALSE(GameMainUI::gcom_battleui->pausePanelShown());
    EXPECT_TRUE(game::InputManager::GetInstance()->isBattle);
}

}  // namespace
