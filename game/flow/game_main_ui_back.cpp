// The back key (Escape on a desktop, a phone's back button): it closes whatever is on top the
// way that thing's own back or close button does. In battle it pauses (and on the pause panel
// it resumes, see BattleUI). On the bare home screen and during matchmaking there is nothing
// to go back from, and it does nothing.
#include "game/flow/game_main_ui.h"

#include "game/tuning/test_apply.h"
#include "game/tuning/test_apply_scene_player.h"
#include "game/ui/battle_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/controller.h"
#include "uikit/root.h"
#include "uikit/window.h"

namespace game {

namespace {

// The developer sheets are drawn over everything else.
bool CloseTuningSheet() {
    for (TuningSheet* sheet : {static_cast<TuningSheet*>(TestApplyScenePlayer::Instance),
                               static_cast<TuningSheet*>(TestApply::Instance)}) {
        if (!sheet || !sheet->gameObject().activeInHierarchy() || !sheet->peizhi_UI.activeSelf())
            continue;
        sheet->btn_close.Click();
        return true;
    }
    return false;
}

}  // namespace

void GameMainUI::OnBack() {
    if (CloseTuningSheet()) return;

    // Windows lie above the home screen; the top-most one that is showing decides.
    ui::GRoot* root = ui::GRoot::inst();
    for (int i = root->numChildren() - 1; i >= 0; --i) {
        ui::GObject* child = root->GetChildAt(i);
        if (child == gcom_selectui.get() || child == gcom_setui.get()) {
            if (child->visible()) FindButton(child->asCom(), "btn_back")->FireClick();
            return;
        }
        if (child == gcom_battleui.get() && gcom_battleui->isShowing()) {
            OnPause();
            return;
        }
        // A result window: nothing to go back from.
        if (ui::Window* w = child->asWindow(); w && w->isShowing()) return;
    }

    ui::GComponent* home = gcom_main_ui.get();
    if (!home || !home->visible()) return;
    for (int i = home->numChildren() - 1; i >= 0; --i) {
        ui::GObject* panel = home->GetChildAt(i);
        if (!panel->visible()) continue;
        if (panel == max_up.get()) {
            max_up->SetVisible(false);  // as a tap anywhere does
        } else if (panel == teshu_ui.get()) {
            // The offer against a video has "not now"; the free one has only its take button,
            // and going back declines it for this time.
            if (teshu_ui->GetController("c1")->selectedIndex() == 1)
                parts_.teshu_not->FireClick();
            else
                teshu_ui->SetVisible(false);
        } else if (panel == name_panel.get()) {
            parts_.name_back->FireClick();
        } else if (panel != battle_panel.get()) {
            continue;  // the home layout itself
        }
        return;
    }
}

}  // namespace game
