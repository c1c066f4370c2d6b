/*
 * Checks a list in its two modes: virtual, where item objects exist just for the rows in view, and
 * plain, where every item gets an object. The renderer callback records which indices are filled
 * in, and pointer drags move the content. Comparing those records with the children present shows
 * which objects were made, kept or refreshed.
 */
#include <set>

#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class ListTest : public UiTest {};

TEST_F(ListTest, VirtualListKeepsOnlyVisibleItemsAndRendersOnScroll) {
    ui::GList* list = Main()->GetChild("list")->asList();
    ASSERT_NE(list, nullptr);
    std::vector<int> rendered;
    list->itemRenderer = [&](int index, ui::GObject* item) {
        rendered.push_back(index);
        item->asCom()->GetChild("icon")->SetIcon("ui://Test/dot");
    };
    list->SetVirtual();
    list->SetNumItems(100);  // items 200 x 100 in a 300-high list
    // A 300-high view holds three rows of 100.
    EXPECT_EQ(list->numChildren(), 3);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));

    // Drag upwards by 250: items 2 to 5 are (partly) visible.
    rendered.clear();
    Press({500, 1400});
    Move({500, 1300});
    Move({500, 1150});
    Release({500, 1150});
    // The drag runs from y 1400 to 1150, so the view covers 250 to 550: item 2 from its middle
    // through item 5 to its middle.
    EXPECT_FLOAT_EQ(list->scrollPos(), 250);
    EXPECT_EQ(list->numChildren(), 4);
    std::set<int> shown;
    // Child positions differ from item indices once scrolled, so they are mapped back before
    // comparing.
    for (int c = 0; c < list->numChildren(); ++c) shown.insert(list->ChildIndexToItemIndex(c));
    EXPECT_EQ(shown, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(std::set<int>(rendered.begin(), rendered.end()),
              (std::set<int>{3, 4, 5}));  // 2 kept its object

    rendered.clear();
    list->RefreshVirtualList();
    // A refresh renders the four shown items again, even though none of them moved.
    EXPECT_EQ(rendered.size(), 4u);
    list->SetScrollPos(1e6f);
    // The oversized position is held at the end of the content: 10000 - 300 = 9700.
    EXPECT_FLOAT_EQ(list->scrollPos(), list->maxScrollPos());
    EXPECT_FLOAT_EQ(list->maxScrollPos(), 100 * 100 - 300);
    EXPECT_LE(list->numChildren(), 4);
}

TEST_F(ListTest, PlainListMakesEveryItemAndReportsItemClicks) {
    ui::GList* list = Main()->GetChild("list")->asList();
    int calls = 0;
    list->itemRenderer = [&](int, ui::GObject*) { ++calls; };
    list->SetNumItems(10);
    EXPECT_EQ(list->numChildren(), 10);
    EXPECT_EQ(calls, 10);
    list->SetNumItems(4);
    EXPECT_EQ(list->numChildren(), 4);

    int clicked = -1;
    list->onClickItem.Add([&](ui::GObject* item) { clicked = list->GetChildIndex(item); });
    // 150 below the list's top falls in the row from 100 to 200, which is index 1.
    Tap({100, 1200 + 150});  // second item
    EXPECT_EQ(clicked, 1);
    // A drag does not click.
    clicked = -1;
    Press({100, 1250});
    Move({100, 1290});
    Release({100, 1290});
    EXPECT_EQ(clicked, -1);
}

}  // namespace
