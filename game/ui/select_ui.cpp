#include "game/ui/select_ui.h"

#include "game/flow/game_main_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"

namespace game {

SelectUI::SelectUI() : GameWindow("SelectUI") {}

void SelectUI::SetUp() {
    FindButton(contentPane(), "btn_back")->onClick.Add([this] {
        if (GameMainUI* main = GameMainUI::GetInstance()) main->OnPlayer();
        Hide();
    });
}

}  // namespace game
