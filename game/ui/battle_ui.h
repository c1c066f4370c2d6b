// The battle HUD: enemies left and kills, and the flash played on every level-up.
#pragma once

#include "game/ui/game_window.h"
#include "uikit/object.h"

namespace ui {
class Transition;
class GTextField;
}  // namespace ui

namespace game {

class BattleUI : public GameWindow {
public:
    BattleUI();
    ~BattleUI() override;

    ui::Ref<ui::GTextField> txt_jisha;
    ui::Ref<ui::GTextField> txt_duishou;
    // The content's "t0"; empty until the HUD has been shown once.
    static ui::Transition* t0;

protected:
    void SetUp() override;
    void Showing() override;
    void FrameStep() override;
};

}  // namespace game
