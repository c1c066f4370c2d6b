#include "game/ui/tip_box_ui.h"

#include "uikit/root.h"
#include "uikit/transition.h"

namespace game {

void TipBoxUI::OnConstruct() {
    ui::GRoot* root = ui::GRoot::inst();
    SetPosition((root->width() - width()) * 0.5f, (root->height() - height()) * 0.5f, -1000);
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
