#include "game/ui/success_ui.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "game/data/money_data_change.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/battle_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"

namespace game {

namespace {

eng::Engine& Engine() {
    return ui::Stage::current()->engine();
}

}  // namespace

SuccessUI::SuccessUI() : GameWindow("SuccessUI") {}

void SuccessUI::SetUp() {
    ui::GComponent* content = contentPane();
    txt_total_gold = FindText(content, "txt_total_gold");
    txt_level = FindText(content, "txt_level-s");
    txt_jisha = FindText(content, "txt_jisha");
    txt_jinbi = FindText(content, "txt_jinbi");
    FindButton(content, "btn_jixu")->onClick.Add([this] { OnContinue(); });
    FindButton(content, "btn_ads")->onClick.Add([] {
        if (AdsManager::Instance)
            AdsManager::Instance->GameShowReward(DataEvets::ads_reward_double_event);
    });
    Engine().events().AddListener(DataEvets::ads_reward_double_event,
                                  Guarded([this] { OnRewardDouble(); }));
}

void SuccessUI::Showing() {
    eng::Random& random = Engine().random();
    reward_beisu = random.RangeInclusive(0, 100) > 70 ? 5 : 3;
    FindButton(contentPane(), "btn_ads")->SetTitle("x" + std::to_string(reward_beisu));
    single_gold = random.RangeInclusive(50, 150);
    OnNumber();
    if (GameMainUI::gcom_battleui && GameMainUI::gcom_battleui->isShowing())
        GameMainUI::gcom_battleui->Hide();
    // Shown without the last enemy's report (a developer's key), the window still settles it.
    GameMainUI* main = GameMainUI::GetInstance();
    if (main && !main->match().settled()) main->ReportMatch(MatchEvent::LastEnemyOut);
}

int SuccessUI::CountedKills() const {
    GameMainUI* main = GameMainUI::GetInstance();
    int kills = main ? main->fire_enemy_number : 0;
    return kills == 0 ? 1 : kills;
}

void SuccessUI::OnNumber() {
    GameMainUI* main = GameMainUI::GetInstance();
    int kills = main ? main->fire_enemy_number : 0;
    int level = main && main->playerDatas ? main->playerDatas->player_level : 1;
    txt_total_gold->SetText(std::to_string(MoneyDataChange::OnGetTotalGold()));
    txt_level->SetText(std::to_string(level) + "s");
    txt_jinbi->SetText("+" + std::to_string(CountedKills() * single_gold));
    FindText(contentPane(), "txt_level-b")
        ->SetText(std::to_string(Engine().prefs().GetInt(DataInfos::Player_Fail_number)) + "b");
    txt_jisha->SetText(std::to_string(kills));
}

void SuccessUI::OnGold(int beisu) {
    GameMainUI* main = GameMainUI::GetInstance();
    MoneyDataChange::OnGoldChange(beisu * CountedKills() * single_gold);
    if (main) main->CreditMatchKills();
}

void SuccessUI::OnContinue() {
    OnGold(1);
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnSuccessBackHome();
    Hide();
}

void SuccessUI::OnRewardDouble() {
    OnGold(reward_beisu);
    if (AdsManager::Instance)
        AdsManager::Instance->GameSendTestEvent(DataEvets::reward_ + std::to_string(reward_beisu),
                                                "");
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnSuccessBackHome();
    Hide();
}

}  // namespace game
