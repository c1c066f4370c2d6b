// GList: a scrolling list of items made from a default item (a package component).
//
// Virtual lists keep only the items that are (partly) visible and call the item renderer
// whenever an item object is given another index; plain lists keep one object per item.
// Dragging scrolls; a drag that moved does not click.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "uikit/component.h"

namespace ui {

enum class ListLayout : uint8_t { Column, Row, Grid };

using ListItemRenderer = std::function<void(int index, GObject* item)>;

class GList : public GComponent {
public:
    GList();

    const std::string& defaultItem() const { return defaultItem_; }
    void SetDefaultItem(std::string url) { defaultItem_ = std::move(url); }
    ListLayout layout() const { return layout_; }
    void SetLayout(ListLayout l);
    void SetGaps(float lineGap, float columnGap);
    // Top, right, bottom, left.
    void SetMargin(float top, float right, float bottom, float left);

    // Called for each item whenever it is (re)filled: set `itemRenderer` before SetNumItems.
    ListItemRenderer itemRenderer;

    void SetVirtual();
    bool isVirtual() const { return virtual_; }
    int numItems() const { return numItems_; }
    void SetNumItems(int n);
    // Calls the renderer again for every item object that exists (the visible ones).
    void RefreshVirtualList();

    // Scroll offset along the scrolling axis, clamped to the content.
    float scrollPos() const { return scroll_; }
    void SetScrollPos(float pos);
    float maxScrollPos() const;
    void ScrollToView(int index);

    // Item index shown by a child (-1 if none) and back (-1 if the item has no object now).
    int ChildIndexToItemIndex(int childIndex) const;
    int ItemIndexToChildIndex(int itemIndex) const;
    // Plain lists: add an item made from the default item (or the given URL).
    GObject* AddItemFromPool(std::string_view url = {});
    void RemoveChildrenToPool();

    // A click on an item (the item object as argument).
    Listeners<GObject*> onClickItem;

    // ---- used inside the toolkit ----
    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;
    GObject* HitTest(Vec2 local) override;
    void DragBy(Vec2 delta);
    bool vertical() const { return layout_ != ListLayout::Row; }
    void SetBackground(Color c) { background_ = c, hasBackground_ = true; }

protected:
    void OnSizeChanged(Vec2 oldSize) override;
    bool catchesPointer() const override { return true; }

private:
    Vec2 ItemSize() const;
    int PerLine() const;
    Vec2 ItemPosition(int index) const;
    float ContentLength() const;
    std::shared_ptr<GObject> MakeItem();
    void Relayout();
    std::pair<int, int> VisibleItems() const;  // first and last item on screen (virtual)
    void FitChildren(int want);                // as many child objects as visible items
    void ShowItems(int first, const std::vector<int>& childOfSlot);
    void Render(int index, GObject* item);

    std::string defaultItem_;
    ListLayout layout_ = ListLayout::Column;
    float lineGap_ = 0, columnGap_ = 0;
    float margin_[4] = {0, 0, 0, 0};
    bool virtual_ = false;
    int numItems_ = 0;
    float scroll_ = 0;
    Vec2 itemSize_;
    bool itemSizeKnown_ = false;
    std::vector<int> itemIndexOfChild_;  // virtual: item index shown by each child
    std::vector<std::shared_ptr<GObject>> pool_;
    Color background_;
    bool hasBackground_ = false;
};

}  // namespace ui
