/*
 * Shows a victory and pays its gold. Each showing rolls the gold per kill and the video's
 * multiplier, then OnNumber displays the amount and saves it as uncollected. The continue button
 * pays it once, the video's broadcast pays it reward_beisu times; both go through OnGold, which
 * clears the uncollected amounts, and then return home. The rolls must come before OnNumber and
 * stay unchanged until the payment, or the player would be paid something other than what was
 * shown.
 */
#include "game/ui/success_ui.h"

#include <algorithm>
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
#include "uikit/required_children.h"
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
    ui::RequiredChildren need(content, "SuccessUI");
    txt_total_gold = need.Text("txt_total_gold");
    txt_level = need.Text("txt_level-s");
    txt_jisha = need.Text("txt_jisha");
    txt_jinbi = need.Text("txt_jinbi");
    txt_level_b = need.Text("txt_level-b");
    ui::GButton* jixu = need.Button("btn_jixu");
    btn_ads = need.Button("btn_ads");
    if (!Require(need)) return;
    jixu->onClick.Add([this] { OnContinue(); });
    // Only starts the video. The payment waits for the broadcast, so a video without a reward
    // leaves the window open and the plain amount still to collect.
    btn_ads->onClick.Add([] {
        if (AdsManager::Instance)
            AdsManager::Instance->GameShowReward(DataEvets::ads_reward_double_event);
    });
    Listen(Engine().events(), DataEvets::ads_reward_double_event, [this] { OnRewardDouble(); });
}

void SuccessUI::Showing() {
    eng::Random& random = Engine().random();
    // The range holds 101 values and 71 to 100 give the 5, so 30 in 101 victories offer x5 and the
    // others x3.
    reward_beisu = random.RangeInclusive(0, 100) > 70 ? 5 : 3;
    btn_ads->SetTitle("x" + std::to_string(reward_beisu));
    // Gold for one kill: a roll of 100 with 4 kills shows "+400".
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
    // This victory is counted already, though the level rises only on the way home: at level 4
    // three wins came before and this is the fourth, "4s". The defeat window shows one less for
    // the same level.
    txt_level->SetText(std::to_string(level) + "s");
    txt_jinbi->SetText("+" + std::to_string(CountedKills() * single_gold));
    txt_level_b->SetText(std::to_string(Engine().prefs().GetInt(DataInfos::Player_Fail_number)) +
                         "b");
    // The true count: a victory without kills reads 0 here although its gold is worked out for 1.
    txt_jisha->SetText(std::to_string(kills));
    // What the window shows is what the next start pays if the game is closed on it.
    eng::Prefs& prefs = Engine().prefs();
    // Groups the two values below, so that the next start does not find the gold of one victory
    // with the kills of another.
    eng::Prefs::Together together(prefs);
    prefs.SetInt(DataInfos::Victory_uncollected_gold, CountedKills() * single_gold);
    // Kills credited earlier in the match, as the defeat window does before a revive, are left
    // out: 5 kills with 3 credited leave 2. The lower bound keeps the saved number from going
    // negative.
    prefs.SetInt(DataInfos::Victory_uncollected_kills,
                 main ? std::max(0, kills - main->creditedKills()) : 0);
}

void SuccessUI::OnGold(int beisu) {
    GameMainUI* main = GameMainUI::GetInstance();
    // Paid and no longer waiting, in one write: a crash between the two never pays twice.
    eng::Prefs& prefs = Engine().prefs();
    eng::Prefs::Together together(prefs);
    // The same product that was shown, times the multiplier: 5 * 4 kills * 100 pays 2000, and 1
    // pays the 400 on display.
    MoneyDataChange::OnGoldChange(beisu * CountedKills() * single_gold);
    if (main) main->CreditMatchKills();
    // Clearing both marks the victory as collected; left in place, the next start would pay it
    // again.
    prefs.SetInt(DataInfos::Victory_uncollected_gold, 0);
    prefs.SetInt(DataInfos::Victory_uncollected_kills, 0);
}

void SuccessUI::OnContinue() {
    eng::Prefs::Together together(Engine().prefs());  // the gold and the level it wins
    OnGold(1);
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnSuccessBackHome();
    Hide();
}

void SuccessUI::OnRewardDouble() {
    // Opened before OnGold, whose own group then lies inside this one, so the multiplied gold is
    // saved together with what the return home stores.
    eng::Prefs::Together together(Engine().prefs());
    OnGold(reward_beisu);
    if (AdsManager::Instance)
        AdsManager::Instance->GameSendTestEvent(DataEvets::reward_ + std::to_string(reward_beisu),
                                                "");
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnSuccessBackHome();
    Hide();
}

}  // namespace game
