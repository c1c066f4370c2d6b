/*
 * Shows the running match's enemy and kill counts, copied from GameMainUI in every frame step
 * rather than pushed by events. Text fields are looked up once in SetUp, while the static t0 is
 * fetched again at each showing and cleared with the window, so that no pointer into destroyed
 * content remains.
 */
#include "game/ui/battle_ui.h"

#include <string>

#include "game/flow/game_main_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/text_field.h"

namespace game {

ui::Transition* BattleUI::t0 = nullptr;

BattleUI::BattleUI() : GameWindow("BattleUI") {}

BattleUI::~BattleUI() {
    // t0 belongs to this window's content.
    t0 = nullptr;
}

void BattleUI::SetUp() {
    txt_jisha = FindText(contentPane(), "txt_jisha");
    txt_duishou = FindText(contentPane(), "txt_duishou");
}

void BattleUI::Showing() {
    t0 = contentPane()->GetTransition("t0");
    if (ui::GObject* n5 = FindChild(contentPane(), "n5")) n5->SetVisible(false);
}

void BattleUI::FrameStep() {
    GameMainUI* main = GameMainUI::GetInstance();
    if (!main) return;
    if (txt_duishou)
        txt_duishou->SetTextId("battle.enemies", {std::to_string(main->enemy_total_number)});
    if (txt_jisha) txt_jisha->SetTextId("battle.kills", {std::to_string(main->fire_enemy_number)});
}

}  // namespace game
