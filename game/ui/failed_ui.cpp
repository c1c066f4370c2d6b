/*
 * Fills the defeat window and carries out the player's choice there. Every showing writes the
 * figures first and then settles the match if that has not been done. Two ways lead out: a
 * rewarded video, whose broadcast reaches OnFuHuo and resumes the battle, or the exit button,
 * which hands the defeat to GameMainUI.
 */
#include "game/ui/failed_ui.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/battle/camera_manage.h"
#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/data/saved_settings_check.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/required_children.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"

namespace game {

FailedUI::FailedUI() : GameWindow("FailedUI") {}

void FailedUI::SetUp() {
    ui::GComponent* content = contentPane();
    ui::RequiredChildren need(content, "FailedUI");
    btn_ads = need.Button("btn_ads");
    btn_exit = need.Button("btn_exit");
    txt_gold = need.Text("txt_gold");
    txt_jiangbei = need.Text("txt_jiangbei-s");
    txt_jisha = need.Text("txt_jisha");
    txt_jiangbei_b = need.Text("txt_jiangbei-b");
    if (!Require(need)) return;
    // The click only asks for the video. The revive hangs on the broadcast of the same event name,
    // so a video that ends without a reward leaves the window as it was.
    btn_ads->onClick.Add([] {
        if (AdsManager::Instance) AdsManager::Instance->GameShowReward(DataEvets::ads_fuhuo_evt);
    });
    btn_exit->onClick.Add([this] { OnBackHome(); });
    Listen(ui::Stage::current()->engine().events(), DataEvets::ads_fuhuo_evt,
           [this] { OnFuHuo(); });
}

void FailedUI::Showing() {
    OnNumber();
    // Shown without the fall's report (a developer's key), the window still settles it.
    GameMainUI* main = GameMainUI::GetInstance();
    if (main && !main->match().settled()) main->ReportMatch(MatchEvent::PlayerOut);
}

void FailedUI::OnNumber() {
    GameMainUI* main = GameMainUI::GetInstance();
    int kills = main ? main->fire_enemy_number : 0;
    int level = main && main->playerDatas ? main->playerDatas->player_level : 1;
    txt_gold->SetText(std::to_string(MoneyDataChange::OnGetTotalGold()));
    if (main) main->CreditMatchKills();
    // Wins are the level less one: level 4 reads "3s", and without player data the level counts as
    // 1 and reads "0s".
    txt_jiangbei->SetText(std::to_string(level - 1) + "s");
    // The defeat is shown here but stored only by the way home.
    int defeats = SaturatingAdd(
        ui::Stage::current()->engine().prefs().GetInt(DataInfos::Player_Fail_number), 1);
    // With 2 defeats stored this reads "3b", and still "3b" if the window is filled again before
    // the way home.
    txt_jiangbei_b->SetText(std::to_string(defeats) + "b");
    txt_jisha->SetText(std::to_string(kills));
}

void FailedUI::OnFuHuo() {
    GameMainUI* main = GameMainUI::GetInstance();
    // The match decides whether a revive is possible; when it refuses, nothing below runs and the
    // window stays.
    if (!main || !main->ReportMatch(MatchEvent::Revive)) return;
    main->OnPlayer();
    if (CameraManage* camera = CameraManage::GetInstance()) camera->isFollowPlayer = true;
    GameMainUI::EnsureBattleUI()->Show();
    Hide();
}

void FailedUI::OnBackHome() {
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnFailBackHome();
    Hide();
}

}  // namespace game
