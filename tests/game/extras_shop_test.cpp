// The top shop: paging, buying in order with gold, trials after a video, the icon strip, and
// the end of a trial at the next home refresh.
#include <gtest/gtest.h>

#include <string>

#include "game/data/data_evets.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/money_data_change.h"
#include "tests/game/extras_game.h"
#include "uikit/controller.h"
#include "uikit/list.h"
#include "uikit/loader.h"
#include "uikit/progress_bar.h"
#include "uikit/root.h"

namespace {

using extras::Game;
using game::DataInfos;
using game::SelectUI;

SelectUI& Shop() {
    return *game::GameMainUI::gcom_selectui;
}

void SelectTop(int top) {
    Shop().c1->SetSelectedIndex(top - 1);
}

int Price(int top) {
    // The tables load with the first game; a case may need a price before its own game.
    if (!game::InitData::FindTuoLuo(top)) Game loader;
    const game::TuoLuoBase* record = game::InitData::FindTuoLuo(top);
    EXPECT_NE(record, nullptr) << "top " << top;
    return record ? record->Gold : 0;
}

int State(Game& game, int top) {
    return game.prefs().GetInt(DataInfos::ShopKey(top));
}

TEST(ExtrasShop, BuyingGoesInOrderAndCostsThePriceExactly) {
    struct Case {
        const char* name;
        int previousState;  // of top 2, when buying top 3
        int goldOverPrice;
        const char* tip;
        int state;  // of top 3 afterwards
    };
    const Case cases[] = {
        {"price equal to gold", 1, 0, "购买成功", 1},
        {"more gold than needed", 1, 7, "购买成功", 1},
        {"one short", 1, -1, "金币不足", 0},
        {"previous not bought", 0, 100, "请先购买前一个陀螺", 0},
        {"previous only on trial", 2, 100, "请先购买前一个陀螺", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int gold = Price(3) + c.goldOverPrice;
        Game game([&](eng::Prefs& prefs) {
            prefs.SetInt(DataInfos::ShopKey(2), c.previousState);
            prefs.SetInt(DataInfos::Player_total_gold, gold);
        });
        ui::GComponent* shop = game.OpenShop();
        SelectTop(3);
        ASSERT_EQ(Shop().c2->selectedIndex(), 0);
        EXPECT_EQ(Shop().btn_buy->title(), std::to_string(Price(3)));
        Game::Click(shop, "btn_buy");

        EXPECT_EQ(game.Tips(), std::vector<std::string>{c.tip});
        EXPECT_EQ(State(game, 3), c.state);
        bool bought = c.state == 1;
        int left = bought ? c.goldOverPrice : gold;
        EXPECT_EQ(game::MoneyDataChange::OnGetTotalGold(), left);
        EXPECT_EQ(Shop().txt_gold->text(), std::to_string(bought ? left : gold));
        EXPECT_EQ(Shop().c2->selectedIndex(), bought ? 1 : 0);
    }
}

TEST(ExtrasShop, ATrialNeedsTheTopBeforeBoughtAndAGrantedVideo) {
    Game game;
    game.WaitForVideo();
    ui::GComponent* shop = game.OpenShop();
    SelectTop(4);
    // Refused first, with the video ready: a refusal must not spend it on a trial.
    for (int previous : {0, 2}) {
        SCOPED_TRACE(previous);
        game.prefs().SetInt(DataInfos::ShopKey(3), previous);
        size_t tips = game.Tips().size();
        Game::Click(shop, "btn_ads");
        ASSERT_EQ(game.Tips().size(), tips + 1);
        EXPECT_EQ(game.Tips().back(), "购买前一个陀螺，才能试用");
        game.Seconds(0.25);  // a granted video pays on the next frame
        EXPECT_EQ(State(game, 4), 0);
    }
    game.prefs().SetInt(DataInfos::ShopKey(3), 1);
    size_t tips = game.Tips().size();
    Game::Click(shop, "btn_ads");
    EXPECT_TRUE(game.RunUntil([&] { return State(game, 4) == 2; }, 5)) << "no trial granted";
    EXPECT_LE(game.Tips().size(), tips);
    EXPECT_EQ(Shop().c2->selectedIndex(), 1);  // "btn_use" is offered now
    EXPECT_EQ(State(game, 3), 1);
}

TEST(ExtrasShop, ArrowsStopAtTheFirstAndLastTopAndEveryPageChangeSelects) {
    Game game;
    ui::GComponent* shop = game.OpenShop();
    EXPECT_EQ(Shop().shopid, 1);
    EXPECT_EQ(Shop().c2->selectedIndex(), 1);  // top 1 is owned from the first run

    Game::Click(shop, "btn_left");
    EXPECT_EQ(Shop().c1->selectedIndex(), 0);
    EXPECT_EQ(Shop().shopid, 1);

    Game::Click(shop, "btn_right");
    EXPECT_EQ(Shop().shopid, 2);
    EXPECT_EQ(game::FindText(shop, "txt_name")->text(), "[color=#FF8A3D]烈焰战神[/color]");
    EXPECT_EQ(Shop().c2->selectedIndex(), 0);

    SelectTop(10);  // not through the arrows: the selection follows all the same
    EXPECT_EQ(Shop().shopid, 10);
    const game::TuoLuoBase& top = *game::InitData::FindTuoLuo(10);
    EXPECT_EQ(shop->GetController("c_star")->selectedIndex(), top.Start);
    EXPECT_DOUBLE_EQ(game::FindChild(shop, "bar_zjl")->asProgress()->value(), top.Star1 * 100 / 5);
    EXPECT_DOUBLE_EQ(game::FindChild(shop, "bar_hzl")->asProgress()->value(), top.Star2 * 100 / 5);
    Game::Click(shop, "btn_right");
    EXPECT_EQ(Shop().c1->selectedIndex(), 9);
    EXPECT_EQ(Shop().shopid, 10);
}

// A tap on a top in the strip, as a finger makes it, turns the shop to that top's page.
TEST(ExtrasShop, ATapOnATopInTheStripSelectsItsPage) {
    Game game;
    game.OpenShop();
    game.Frames(1);
    ui::GList* list = Shop().list_shop.get();
    float scale = ui::GRoot::inst()->contentScaleFactor();
    float height = static_cast<float>(game.engine.platform().DrawableHeight());
    ui::GObject* frame = list;
    eng::Vec2 lo = frame->LocalToGlobal({0, 0}), hi = frame->LocalToGlobal(frame->size());
    int tapped = 0;
    // Last item first, so every tap is a change of page.
    for (int child = list->numChildren() - 1; child >= 0; --child) {
        ui::GObject* item = list->GetChildAt(child);
        eng::Vec2 at = item->LocalToGlobal(item->size() * 0.5f);
        if (at.x < lo.x || at.x > hi.x || at.y < lo.y || at.y > hi.y) continue;  // scrolled off
        int index = list->ChildIndexToItemIndex(child);
        SCOPED_TRACE(index);
        eng::Vec2 px{at.x * scale, height - at.y * scale};
        uint64_t f = game.engine.time().frameCount;
        game.engine.script().Press(f, px);
        game.engine.script().Release(f + 1, px);
        game.Frames(3);
        EXPECT_EQ(Shop().c1->selectedIndex(), index);
        EXPECT_EQ(Shop().shopid, index + 1);
        ++tapped;
    }
    EXPECT_GE(tapped, 3) << "the strip shows several tops";
}

TEST(ExtrasShop, EachIconIsTintedByItsOwnTopsState) {
    Game game([](eng::Prefs& prefs) {
        prefs.SetInt(DataInfos::ShopKey(2), 2);
        prefs.SetInt(DataInfos::ShopKey(4), 1);
    });
    ui::GComponent* shop = game.OpenShop();
    SelectTop(3);  // the selected top is not owned; the icons do not follow it
    auto* list = game::FindChild(shop, "list_shop")->asList();
    std::vector<ui::GObject*> items = list->GetChildren();
    ASSERT_GE(items.size(), 5u);
    const eng::Color white(1, 1, 1, 1), black(0, 0, 0, 1);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        int index = list->ChildIndexToItemIndex(i);
        if (index < 0) continue;
        SCOPED_TRACE(index);
        auto* icon = game::FindLoader(items[static_cast<size_t>(i)]->asCom(), "icon");
        EXPECT_EQ(icon->url(), "ui://TuoLuo/tl" + std::to_string(index + 1));
        bool owned = index == 0 || index == 1 || index == 3;
        EXPECT_EQ(icon->color(), owned ? white : black);
        // Locked tops carry a lock; the top in use (top 1 here) its ring.
        int state = items[static_cast<size_t>(i)]->asCom()->GetController("state")->selectedIndex();
        EXPECT_EQ(state, !owned ? 1 : index == 0 ? 2 : 0);
    }
}

// The strip picks out the top on show, by arrow or by page, and keeps it in sight.
TEST(ExtrasShop, TheStripPicksOutTheTopBeingViewed) {
    Game game;
    ui::GComponent* shop = game.OpenShop();
    auto* list = game::FindChild(shop, "list_shop")->asList();
    for (int top : {2, 9, 10, 1}) {
        SCOPED_TRACE(top);
        SelectTop(top);
        game.Frames(1);
        int picked = 0;
        for (ui::GObject* item : list->GetChildren()) {
            int index = list->ChildIndexToItemIndex(list->GetChildIndex(item));
            if (index < 0) continue;
            bool viewed = item->asCom()->GetController("view")->selectedIndex() == 1;
            EXPECT_EQ(viewed, index == top - 1) << "item " << index;
            if (!viewed) continue;
            ++picked;
            // In sight: inside the strip's width.
            float x = item->LocalToGlobal(item->size() * 0.5f).x;
            EXPECT_GE(x, list->LocalToGlobal({0, 0}).x);
            EXPECT_LE(x, list->LocalToGlobal(list->size()).x);
        }
        EXPECT_EQ(picked, 1);
    }
    Game::Click(shop, "btn_right");
    game.Frames(1);
    EXPECT_EQ(Shop().c1->selectedIndex(), 1);
}

TEST(ExtrasShop, UsingATopChoosesItAndItsTrialEndsAtTheNextHomeRefresh) {
    Game game([](eng::Prefs& prefs) {
        prefs.SetInt(DataInfos::ShopKey(2), 2);
        prefs.SetInt(DataInfos::ShopKey(3), 2);
    });
    ui::GComponent* shop = game.OpenShop();
    SelectTop(2);
    Game::Click(shop, "btn_use");
    EXPECT_EQ(game.prefs().GetInt(DataInfos::TuoLuoSelect), 2);
    EXPECT_FALSE(Shop().isShowing());
    EXPECT_EQ(game::FindLoader(game::GameMainUI::gcom_main_ui.get(), "tu_icon")->url(),
              "ui://TuoLuo/tl2");

    game.OpenShop();
    Game::Click(shop, "btn_back");
    EXPECT_FALSE(Shop().isShowing());
    EXPECT_EQ(game.prefs().GetInt(DataInfos::TuoLuoSelect), 2) << "back chooses nothing";

    game.main().OnRefreshData();
    EXPECT_EQ(game.prefs().GetInt(DataInfos::TuoLuoSelect), 1);
    EXPECT_EQ(State(game, 2), 0);
    EXPECT_EQ(State(game, 3), 2) << "a trial top that is not chosen keeps its trial";

    // A bought top survives the refresh.
    game.prefs().SetInt(DataInfos::ShopKey(2), 1);
    game.prefs().SetInt(DataInfos::TuoLuoSelect, 2);
    game.main().OnRefreshData();
    EXPECT_EQ(game.prefs().GetInt(DataInfos::TuoLuoSelect), 2);
    EXPECT_EQ(State(game, 2), 1);
}

}  // namespace
