// The defeat window: gold, wins, defeats including this one and kills, with a revive after a
// rewarded video or the way home.
#pragma once

#include "game/ui/game_window.h"
#include "uikit/object.h"

namespace game {

class FailedUI : public GameWindow {
public:
    FailedUI();

    ui::Ref<ui::GButton> btn_ads;
    ui::Ref<ui::GButton> btn_exit;
    ui::Ref<ui::GTextField> txt_gold;
    ui::Ref<ui::GTextField> txt_jiangbei;
    ui::Ref<ui::GTextField> txt_jisha;
    ui::Ref<ui::GTextField> txt_jiangbei_b;

    void OnNumber();
    void OnFuHuo();
    void OnBackHome();

protected:
    void SetUp() override;
    void Showing() override;
};

}  // namespace game
