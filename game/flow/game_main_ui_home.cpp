// GameMainUI: the two ways home after a match, and tips.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/battle/camera_manage.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/data/saved_settings_check.h"
#include "game/flow/game_main_ui.h"
#include "game/flow/vibration_manger.h"
#include "game/ui/failed_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/package.h"
#include "uikit/root.h"
#include "uikit/transition.h"

namespace game {

// Brings a finished match back to the home screen and settles what it earned. Both ways home
// report GoHome first, then clear the enemies, renew the banner, restore the screen and build a
// new top for the player. A win raises the saved level, a loss the saved fail count. Kills are
// paid separately, as the difference to creditedKills_, and a victory left unpaid by an earlier
// run is settled from the saved values.
void GameMainUI::ClearEnemies() {
    // The match is over: nothing of its matchmaking (late joiners, the power-up) may follow.
    StopMatchmaking();
    for (eng::Obj& enemy : enemy_list)
        if (enemy) world().Destroy(enemy);
    enemy_list.clear();
}

void GameMainUI::RenewBanner() {
    if (AdsManager* ads = AdsManager::Instance) {
        ads->HideAdv(AdvType::BannerAd);
        ads->LoadAdv(AdvType::BannerAd, AdPosition::Bottom);
    }
}

// Undoes what the match start did to the home screen: OnEnterGame hid the start button, and
// PlayHomeExit played the transition forward and shrank the screen to scale 0.
void GameMainUI::RestoreHomeScreen() {
    if (!HomeScreenGone("RestoreHomeScreen")) {
        ui::GComponent* home = gcom_main_ui.get();
        home->SetVisible(true);
        if (t_main_game) t_main_game->PlayReverse();
        home->SetPosition(0, 0, 0);
        home->SetScale(1, 1);
        btn_game->SetVisible(true);
    }
    // Outside the check, so the match is told it has reached home even when the screen is gone.
    ReportMatch(MatchEvent::ReachedHome);
}

void GameMainUI::OnSuccessBackHome() {
    ReportMatch(MatchEvent::GoHome);
    eng::Prefs& prefs = engine().prefs();
    isSkill_zjl = isSkill_hzl = isSkill_tj = false;
    if (play_scene) play_scene->transform().SetLocalScale({2, 2, 2});
    ClearEnemies();
    RenewBanner();
    // Reported before the level goes up: a win on level 5 is reported as 5, then 6 is saved, and
    // OnShowMax below announces the bigger match because 6 is a multiple of 3.
    if (AdsManager::Instance)
        AdsManager::Instance->OnGameFinished(std::to_string(playerDatas->player_level));
    playerDatas->player_level = SaturatingAdd(playerDatas->player_level, 1);
    prefs.SetInt(DataInfos::Player_level, playerDatas->player_level);
    RestoreHomeScreen();
    OnRefreshData();
    if (CameraManage* camera = CameraManage::GetInstance()) camera->OnMoveGameToAction();
    if (VibrationManger* music = VibrationManger::GetInstance()) music->OnChangeBackMusic(0);
    OnPlayer();
    OnShowMax();
    if (gcom_failedui) gcom_failedui->Hide();
}

void GameMainUI::OnFailBackHome() {
    ReportMatch(MatchEvent::GoHome);
    eng::Prefs& prefs = engine().prefs();
    if (play_scene) play_scene->transform().SetLocalScale({2, 2, 2});
    prefs.SetInt(DataInfos::Player_Fail_number,
                 SaturatingAdd(prefs.GetInt(DataInfos::Player_Fail_number), 1));
    ClearEnemies();
    RenewBanner();
    if (AdsManager::Instance)
        AdsManager::Instance->OnGameFailed(std::to_string(playerDatas->player_level));
    RestoreHomeScreen();
    OnRefreshData();
    OnPlayer();
    if (CameraManage* camera = CameraManage::GetInstance()) camera->OnMoveGameToAction();
    if (VibrationManger* music = VibrationManger::GetInstance()) music->OnChangeBackMusic(0);
    if (gcom_failedui) gcom_failedui->Hide();
    // The level has not changed, so the offer comes directly; through OnShowMax a loss on level 6
    // would announce the same bigger match again.
    ShowTeShuUI();
}

void GameMainUI::CollectUncollectedVictory() {
    eng::Prefs& prefs = engine().prefs();
    // The gold also marks that a victory is owed: at 0 nothing is paid, whatever the kills say,
    // and clearing it below makes a second call return here.
    int gold = prefs.GetInt(DataInfos::Victory_uncollected_gold);
    if (gold <= 0) return;
    int kills = prefs.GetInt(DataInfos::Victory_uncollected_kills);
    // Paid and cleared in one write, so a crash in between never pays it twice.
    eng::Prefs::Together together(prefs);
    MoneyDataChange::OnGoldChange(gold);
    if (kills > 0) MoneyDataChange::OnRewardChange(kills);
    prefs.SetInt(DataInfos::Player_level,
                 SaturatingAdd(std::max(1, prefs.GetInt(DataInfos::Player_level)), 1));
    prefs.SetInt(DataInfos::Victory_uncollected_gold, 0);
    prefs.SetInt(DataInfos::Victory_uncollected_kills, 0);
    eng::Log::Info("GameMainUI", "paid the victory left on its window: " + std::to_string(gold) +
                                     " gold, " + std::to_string(kills) + " kills");
}

void GameMainUI::CreditMatchKills() {
    // Three kills at the first defeat pay 3; after a revive and two more the count is 5 and only 2
    // are paid. OnEnterGame sets the mark back to 0.
    if (fire_enemy_number > creditedKills_)
        MoneyDataChange::OnRewardChange(fire_enemy_number - creditedKills_);
    creditedKills_ = fire_enemy_number;
}

void GameMainUI::OnSendTips(const std::string& msg) {
    ui::GObject* tip = ui::UIPackage::CreateObject("TuoLuo", "TipBoxUI");
    if (!tip) return;
    tip->SetSortingOrder(1);
    // Hung on the root, so a tip does not depend on the home screen being visible.
    ui::GRoot::inst()->AddChild(tip);
    if (ui::GObject* title = FindChild(tip->asCom(), "title")) title->SetText(msg);
}

}  // namespace game
