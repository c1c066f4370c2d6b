// The victory window: gold, wins and defeats, kills and the gold this victory pays, once as
// shown or multiplied after a rewarded video; either way it then returns home.
#pragma once

#include "game/ui/game_window.h"
#include "uikit/object.h"

namespace game {

class SuccessUI : public GameWindow {
public:
    SuccessUI();

    ui::Ref<ui::GTextField> txt_total_gold;
    ui::Ref<ui::GTextField> txt_level;
    ui::Ref<ui::GTextField> txt_jisha;
    ui::Ref<ui::GTextField> txt_jinbi;
    ui::Ref<ui::GTextField> txt_level_b;
    ui::Ref<ui::GButton> btn_ads;
    int single_gold = 0;
    int reward_beisu = 3;

    void OnNumber();
    void OnGold(int beisu);

protected:
    void SetUp() override;
    void Showing() override;

private:
    // Kills, or 1 for a victory without any: every victory pays something.
    int CountedKills() const;
    void OnContinue();
    void OnRewardDouble();
};

}  // namespace game
