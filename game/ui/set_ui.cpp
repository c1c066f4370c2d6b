#include "game/ui/set_ui.h"

#include "game/ui/ui_lookup.h"
#include "uikit/button.h"

namespace game {

SetUI::SetUI() : GameWindow("SetUI") {}

void SetUI::SetUp() {
    FindButton(contentPane(), "btn_back")->onClick.Add([this] { Hide(); });
}

}  // namespace game
