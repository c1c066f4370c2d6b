// The top shop: pages through the ten tops, shows the selected one's name, stars and
// ratings, and lets the player choose an owned top, buy the next one with gold or try one
// after a rewarded video. Tops unlock in order: only a bought top opens the next.
#pragma once

#include "game/ui/game_window.h"
#include "uikit/object.h"

namespace ui {
class Controller;
}

namespace game {

class SelectUI : public GameWindow {
public:
    SelectUI();

    ui::Ref<ui::GList> list_shop;
    ui::Controller* c1 = nullptr;  // page = selected top - 1; owned by the content
    ui::Controller* c2 = nullptr;  // 0: not owned, 1: bought or on trial
    ui::Ref<ui::GButton> btn_right;
    ui::Ref<ui::GButton> btn_left;
    ui::Ref<ui::GButton> btn_use;
    ui::Ref<ui::GButton> btn_buy;
    ui::Ref<ui::GButton> btn_ads;
    int shopid = 0;  // selected top; 0 until the first selection
    ui::Ref<ui::GTextField> txt_gold;
    ui::Ref<ui::GTextField> txt_name;
    ui::Ref<ui::GObject> bar_zjl, bar_hzl;  // progress bars

    static constexpr int kTopCount = 10;

    void OnSelect();
    void TuoLuoListItem(int index, ui::GObject* item);
    void AdsFinish();

    // 0 not owned, 1 bought, 2 on trial (a missing key reads 0).
    static int ShopState(int top);

protected:
    void SetUp() override;
    void Showing() override;
    void FrameStep() override;

private:
    void OnUse();
    void OnTrial();
    void OnBuy();
};

}  // namespace game
