#include "game/ui/tip_box_ui.h"

#include "uikit/transition.h"

namespace game {

void TipBoxUI::OnConstruct() {
    Center();  // in the safe part of the screen
    ui::Transition* t = GetTransition("t_noads");
    if (!t) {
        // Without its animation a tip would stay for ever.
        Dispose();
        return;
    }
    ui::Ref<ui::GComponent> self(this);
    t->Play([self] {
        if (self) self->Dispose();
    });
}

}  // namespace game
