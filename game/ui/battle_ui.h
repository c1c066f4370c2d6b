// The battle HUD: enemies left and kills, and the flash played on every level-up; markers on
// the edge for enemies out of view, the active skill's badge, the first-drag hint and the
// pause button with its panel.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "game/ui/game_window.h"
#include "uikit/object.h"

namespace ui {
class Transition;
class GTextField;
}  // namespace ui

namespace game {

class EdgeMarkers;

class BattleUI : public GameWindow {
public:
    BattleUI();
    ~BattleUI() override;

    ui::Ref<ui::GTextField> txt_jisha;
    ui::Ref<ui::GTextField> txt_duishou;
    // The content's "t0"; empty until the HUD has been shown once.
    static ui::Transition* t0;

    void ShowPausePanel(bool shown);
    bool pausePanelShown() const;
    int edgeMarkersShown() const;
    bool dragHintShown() const;

protected:
    void SetUp() override;
    void Showing() override;
    void FrameStep() override;

private:
    void ShowCounts();
    void ShowSkillBadge();
    void UpdateDragHint();
    void UpdatePlayerPlate();
    ui::Ref<ui::GComponent> n5;
    ui::Ref<ui::GComponent> pause_panel;
    ui::Ref<ui::GComponent> skill_badge;
    ui::Ref<ui::GLoader> skill_icon;
    ui::Ref<ui::GTextField> skill_title;
    ui::Ref<ui::GButton> btn_pause;
    std::unique_ptr<EdgeMarkers> markers_;
    uint64_t seenSuspends_ = 0;
    bool hintShown_ = false;
    bool pressed_ = false;
    eng::Vec2 pressAt_;
};

}  // namespace game
