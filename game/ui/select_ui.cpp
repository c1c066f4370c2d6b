/*
 * Runs the shop where a top is chosen, bought or tried. The page of c1 is the selection: arrows
 * and taps in the strip only turn the page, and its change event runs OnSelect, which derives
 * shopid and redraws the rest. The buttons then act on shopid, while ownership is read afresh from
 * the saved settings through ShopState. A purchase or a finished trial writes its state there and
 * calls OnSelect again, so the window never keeps a copy that could go stale.
 */
#include "game/ui/select_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/money_data_change.h"
#include "game/flow/game_main_ui.h"
#include "game/lang/record_names.h"
#include "game/lang/strings.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/controller.h"
#include "uikit/list.h"
#include "uikit/loader.h"
#include "uikit/progress_bar.h"
#include "uikit/required_children.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"

namespace game {

namespace {

// Pages of a strip item's "state" controller.
constexpr int kItemOwned = 0, kItemLocked = 1, kItemInUse = 2;

eng::Engine& Engine() {
    return ui::Stage::current()->engine();
}

void SendTip(const char* textId) {
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnSendTips(Strings::Text(textId));
}

}  // namespace

SelectUI::SelectUI() : GameWindow("SelectUI") {}

int SelectUI::ShopState(int top) {
    return Engine().prefs().GetInt(DataInfos::ShopKey(top));
}

void SelectUI::SetUp() {
    ui::GComponent* content = contentPane();
    ui::RequiredChildren need(content, "SelectUI");
    ui::GButton* back = need.Button("btn_back");
    btn_use = need.Button("btn_use");
    btn_buy = need.Button("btn_buy");
    btn_ads = need.Button("btn_ads");
    txt_gold = need.Text("txt_gold");
    btn_right = need.Button("btn_right");
    btn_left = need.Button("btn_left");
    ui::GObject* list = need.Object("list_shop");
    txt_name = need.Text("txt_name");
    bar_zjl = need.Object("bar_zjl");
    bar_hzl = need.Object("bar_hzl");
    // Going on would use missing children. Stopping here leaves c1 and c2 null, which is harmless
    // because Showing and FrameStep are not called after a failed Require.
    if (!Require(need)) return;
    back->onClick.Add([this] {
        if (GameMainUI* main = GameMainUI::GetInstance()) main->OnPlayer();
        Hide();
    });

    c1 = content->GetController("c1");
    c2 = content->GetController("c2");

    btn_use->onClick.Add([this] { OnUse(); });
    Listen(Engine().events(), DataEvets::ads_shop_item, [this] { AdsFinish(); });
    btn_ads->onClick.Add([this] { OnTrial(); });
    btn_buy->onClick.Add([this] { OnBuy(); });

    list_shop = list->asList();
    list_shop->SetVirtual();
    // Set before the item count, so that the renderer is in place when the list first needs its
    // items.
    list_shop->itemRenderer = [this](int index, ui::GObject* item) { TuoLuoListItem(index, item); };
    list_shop->SetNumItems(kTopCount);
    // A tap on a top in the strip turns to its page.
    list_shop->onClickItem.Add([this](ui::GObject* item) {
        // A virtual list holds child objects only for the items around the visible part, so a
        // child's index is not its item's: after scrolling, child 0 may stand for item 4.
        int index = list_shop->ChildIndexToItemIndex(list_shop->GetChildIndex(item));
        if (index >= 0 && index < kTopCount) c1->SetSelectedIndex(index);
    });

    btn_left->onClick.Add([this] {
        // The pages stop at both ends and do not wrap: on page 0 this does nothing, as the right
        // arrow does on page 9.
        if (c1->selectedIndex() > 0) c1->SetSelectedIndex(c1->selectedIndex() - 1);
    });
    btn_right->onClick.Add([this] {
        if (c1->selectedIndex() < kTopCount - 1) c1->SetSelectedIndex(c1->selectedIndex() + 1);
    });
    c1->onChanged.Add([this] { OnSelect(); });
}

void SelectUI::Showing() {
    eng::Log::Info("SelectUI", "c1=========" + std::to_string(c1->selectedIndex()));
    // Opening the window turns no page and so raises no change event; without this call the gold
    // and the states would be those of the last showing.
    OnSelect();
}

void SelectUI::FrameStep() {
    // Developer key: re-render the strip.
    if (Engine().config().developerMode && Engine().input().GetKeyDown("a"))
        list_shop->RefreshVirtualList();
}

void SelectUI::OnSelect() {
    // Pages count from 0 and tops from 1: page 0 is top 1, page 9 is top 10.
    shopid = c1->selectedIndex() + 1;
    const TuoLuoBase* top = InitData::FindTuoLuo(shopid);
    if (!top) {
        eng::Log::Error("SelectUI", "no top record " + std::to_string(shopid));
        return;
    }
    // Bought (1) and on trial (2) look the same here, both putting c2 on page 1. The price is set
    // only for a top that is not owned.
    if (ShopState(shopid) < 1) {
        eng::Log::Info("SelectUI", "shop id = " + std::to_string(shopid));
        btn_buy->SetTitle(std::to_string(top->Gold));
        c2->SetSelectedIndex(0);
    } else {
        c2->SetSelectedIndex(1);
    }
    ui::GComponent* content = contentPane();
    txt_name->SetText("[color=#" + top->Color + "]" + TopName(*top) + "[/color]");
    content->GetController("c_star")->SetSelectedIndex(top->Start);
    // Ratings are out of 5 and shown as a percentage: 3 gives 3 * 100 / 5 = 60, and 5 gives 100.
    bar_zjl->asProgress()->SetValue(top->Star1 * 100 / 5);
    bar_hzl->asProgress()->SetValue(top->Star2 * 100 / 5);
    txt_gold->SetText(std::to_string(MoneyDataChange::OnGetTotalGold()));
    list_shop->ScrollToView(shopid - 1);
    // The strip's icons depend on the saved states and on c1's page, so the items in view have to
    // be drawn again after a selection, a purchase or a trial.
    list_shop->RefreshVirtualList();
}

// Called for one item at a time, with `index` from 0 for top 1. Item objects are reused for other
// tops as the strip scrolls, so colour, state and highlight are set for both outcomes; setting
// only the special case would leave traces of the previous top.
void SelectUI::TuoLuoListItem(int index, ui::GObject* item) {
    ui::GLoader* icon = FindLoader(item->asCom(), "icon");
    icon->SetURL("ui://TuoLuo/tl" + std::to_string(index + 1));
    // Each icon shows its own top's state, so the strip tells at a glance which tops are
    // owned: white when bought or on trial, black (a silhouette on its badge) when not, with
    // a lock; the top in use is ringed.
    bool owned = ShopState(index + 1) > 0;
    icon->SetColor(owned ? eng::Color(1, 1, 1, 1) : eng::Color(0, 0, 0, 1));
    if (ui::Controller* state = item->asCom()->GetController("state")) {
        bool inUse = index + 1 == Engine().prefs().GetInt(DataInfos::TuoLuoSelect);
        // Ownership is asked first: a top that is saved as the one in use but reads 0 in the shop
        // still shows its lock.
        state->SetSelectedIndex(!owned ? kItemLocked : inUse ? kItemInUse : kItemOwned);
    }
    // The top shown above is picked out in the strip, whichever way it was chosen.
    if (ui::Controller* view = item->asCom()->GetController("view"))
        view->SetSelectedIndex(index == c1->selectedIndex() ? 1 : 0);
}

void SelectUI::OnUse() {
    // Saved before OnPlayer, so that code reading the choice from there on finds the new top.
    Engine().prefs().SetInt(DataInfos::TuoLuoSelect, shopid);
    if (GameMainUI* main = GameMainUI::GetInstance()) main->OnPlayer();
    Hide();
}

void SelectUI::OnTrial() {
    // The previous top must be bought, exactly 1: to try top 4, top 3 may not merely be on trial
    // (2). This is what keeps the unlocking in order.
    if (ShopState(shopid - 1) != 1) {
        SendTip("shop.try_needs_previous");
        return;
    }
    if (AdsManager::Instance) AdsManager::Instance->GameShowReward(DataEvets::ads_shop_item);
}

void SelectUI::AdsFinish() {
    // 2 makes this top usable, since any state above 0 counts as owned, but it does not open the
    // next one, whose checks ask for exactly 1.
    Engine().prefs().SetInt(DataInfos::ShopKey(shopid), 2);
    if (AdsManager::Instance)
        AdsManager::Instance->GameSendTestEvent(DataEvets::shop_id_ + std::to_string(shopid), "");
    OnSelect();
}

void SelectUI::OnBuy() {
    // The same rule as for a trial: a previous top that is on trial does not count as bought.
    if (ShopState(shopid - 1) != 1) {
        SendTip("shop.buy_previous_first");
        return;
    }
    const TuoLuoBase* top = InitData::FindTuoLuo(shopid);
    // Without a record there is no price, so neither the gold nor the state is touched.
    if (!top) return;
    int price = top->Gold;
    // Gold equal to the price is enough: 500 buys a top for 500 and leaves 0.
    if (MoneyDataChange::OnGetTotalGold() < price) {
        SendTip("shop.no_gold");
        return;
    }
    Engine().prefs().SetInt(DataInfos::ShopKey(shopid), 1);
    MoneyDataChange::OnGoldChange(-price);
    SendTip("shop.bought");
    if (AdsManager::Instance)
        AdsManager::Instance->GameSendTestEvent(DataEvets::shop_buy_ + std::to_string(shopid), "");
    // Shows the purchase at once: the gold left, the page for an owned top and the icon without
    // its lock.
    OnSelect();
}

}  // namespace game
