/*
 * Places equally sized items in a column, a row or wrapped lines, and scrolls them by shifting
 * their positions. A plain list has a child per item; a virtual one has children only for the
 * visible range and reuses them as it scrolls. Changes to layout, size, scroll or count end in
 * Relayout, which for a virtual list finds the range, fits the number of children and assigns
 * items to them. itemIndexOfChild_ runs parallel to children_ there, with -1 for a child that
 * shows no item yet. Removed children go to pool_, where MakeItem looks first.
 */
#include "uikit/list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/package.h"

namespace ui {

GList::GList() {
    // Scrolled items are placed beyond the list's box, so they have to be clipped to it.
    SetClipChildren(true);
}

void GList::SetLayout(ListLayout l) {
    layout_ = l;
    Relayout();
}

void GList::SetGaps(float lineGap, float columnGap) {
    lineGap_ = lineGap;
    columnGap_ = columnGap;
    Relayout();
}

void GList::SetMargin(float top, float right, float bottom, float left) {
    // Order is top, right, bottom, left; the layout code below reads these by index.
    margin_[0] = top, margin_[1] = right, margin_[2] = bottom, margin_[3] = left;
    Relayout();
}

// One way: nothing here turns a virtual list back. The existing children go to the pool and are
// handed out again by Relayout.
void GList::SetVirtual() {
    if (virtual_) return;
    virtual_ = true;
    // Start again from the visible range.
    while (!children_.empty()) {
        auto sp = TakeChild(children_.back().get());
        pool_.push_back(std::move(sp));
    }
    itemIndexOfChild_.clear();
    Relayout();
}

// Takes a pooled item, else creates one from defaultItem_; null when that fails. The first one
// created sets itemSize_, on which the whole layout rests.
std::shared_ptr<GObject> GList::MakeItem() {
    if (!pool_.empty()) {
        auto sp = std::move(pool_.back());
        pool_.pop_back();
        return sp;
    }
    GObject* obj = UIPackage::CreateObjectFromURL(defaultItem_);
    if (!obj) return nullptr;
    auto sp = detail::CurrentStage().Release(obj);
    if (sp && !itemSizeKnown_) {
        itemSize_ = sp->size();
        itemSizeKnown_ = true;
    }
    return sp;
}

Vec2 GList::ItemSize() const {
    return itemSize_;
}

int GList::PerLine() const {
    if (layout_ == ListLayout::Column) return 1;
    if (layout_ == ListLayout::Row) return std::max(1, numItems_);
    // One gap is added because the last column has none after it: width 320 without margins, items
    // 100 wide and a gap of 10 give 330 / 110 = 3 columns. The result is at least 1, since callers
    // divide by it.
    float avail = width() - margin_[1] - margin_[3] + columnGap_;
    float step = itemSize_.x + columnGap_;
    return step > 0 ? std::max(1, static_cast<int>(std::floor(avail / step))) : 1;
}

Vec2 GList::ItemPosition(int index) const {
    if (layout_ == ListLayout::Row)
        return {margin_[3] + static_cast<float>(index) * (itemSize_.x + columnGap_) - scroll_,
                margin_[0]};
    int per = PerLine();
    int line = index / per, col = index % per;
    return {margin_[3] + static_cast<float>(col) * (itemSize_.x + columnGap_),
            margin_[0] + static_cast<float>(line) * (itemSize_.y + lineGap_) - scroll_};
}

float GList::ContentLength() const {
    if (numItems_ <= 0) return 0;
    if (layout_ == ListLayout::Row)
        return margin_[3] + margin_[1] +
               static_cast<float>(numItems_) * (itemSize_.x + columnGap_) - columnGap_;
    int per = PerLine();
    // Rounds up, so 7 items at 3 per line take 3 lines. The gap after the last line is taken off
    // again below: 3 lines of 50 with gaps of 10 make 170.
    int lines = (numItems_ + per - 1) / per;
    return margin_[0] + margin_[2] + static_cast<float>(lines) * (itemSize_.y + lineGap_) -
           lineGap_;
}

float GList::maxScrollPos() const {
    float view = vertical() ? height() : width();
    return std::max(0.0f, ContentLength() - view);
}

void GList::SetScrollPos(float pos) {
    float clamped = std::clamp(pos, 0.0f, maxScrollPos());
    // No relayout when clamping leaves the position as it was, as when dragging on past an end.
    if (clamped == scroll_) return;
    scroll_ = clamped;
    Relayout();
}

// Scrolls by the least that shows the item whole: with a view of 300 at scroll 0, an item at 280
// of length 50 moves it to 30. An item already in view moves nothing.
void GList::ScrollToView(int index) {
    if (index < 0 || index >= numItems_) return;
    float saved = scroll_;
    // ItemPosition subtracts scroll_, so it is zeroed for a moment to get the position within the
    // content.
    scroll_ = 0;
    Vec2 p = ItemPosition(index);
    scroll_ = saved;
    float start = vertical() ? p.y : p.x;
    float len = vertical() ? itemSize_.y : itemSize_.x;
    float view = vertical() ? height() : width();
    if (start < scroll_)
        SetScrollPos(start);
    else if (start + len > scroll_ + view)
        SetScrollPos(start + len - view);
}

void GList::Render(int index, GObject* item) {
    if (itemRenderer) itemRenderer(index, item);
}

// A plain list makes or pools children to match and renders them all; a virtual one leaves that to
// Relayout.
void GList::SetNumItems(int n) {
    n = std::max(0, n);
    numItems_ = n;
    if (!virtual_) {
        while (numChildren() < n) {
            auto sp = MakeItem();
            // When no item can be made, the list stays with fewer children than numItems_.
            if (!sp) break;
            GObject* raw = sp.get();
            children_.push_back(std::move(sp));
            raw->SetParentInternal(this);
        }
        while (numChildren() > n) pool_.push_back(TakeChild(children_.back().get()));
        scroll_ = std::clamp(scroll_, 0.0f, maxScrollPos());
        Relayout();
        for (int i = 0; i < numChildren(); ++i) Render(i, GetChildAt(i));
        return;
    }
    // -1 matches no item, so ShowItems sees a changed index and renders even items that stay in
    // place.
    itemIndexOfChild_.assign(itemIndexOfChild_.size(), -1);  // every item is filled again
    scroll_ = std::clamp(scroll_, 0.0f, maxScrollPos());
    Relayout();
}

namespace {

// Which child shows each visible slot: children keep the items they already show (so
// scrolling re-renders only new ones), the rest take the free children in order.
std::vector<int> KeepSlots(const std::vector<int>& shown, int first, int last, int want) {
    // With children showing 3, 4, 5 and items 4 to 6 wanted, children 1 and 2 keep theirs and
    // child 0 is free for item 6: the result is {1, 2, 0}.
    std::vector<bool> used(shown.size(), false);
    std::vector<int> slotOf(static_cast<size_t>(want), -1);
    for (size_t c = 0; c < shown.size(); ++c)
        if (shown[c] >= first && shown[c] <= last)
            slotOf[static_cast<size_t>(shown[c] - first)] = static_cast<int>(c), used[c] = true;
    size_t nextFree = 0;
    for (int k = 0; k < want; ++k) {
        if (slotOf[static_cast<size_t>(k)] >= 0) continue;
        while (nextFree < used.size() && used[nextFree]) ++nextFree;
        // Out of children: the remaining slots stay -1 and ShowItems skips them.
        if (nextFree >= used.size()) break;
        slotOf[static_cast<size_t>(k)] = static_cast<int>(nextFree);
        used[nextFree] = true;
    }
    return slotOf;
}

}  // namespace

void GList::Relayout() {
    if (!virtual_) {
        for (int i = 0; i < numChildren(); ++i) {
            Vec2 p = ItemPosition(i);
            GetChildAt(i)->SetXY(p.x, p.y);
        }
        return;
    }
    if (numItems_ > 0 && !itemSizeKnown_) {
        // The visible range can't be worked out without an item's size, so one is made for
        // measuring and pooled for FitChildren to take.
        if (auto sp = MakeItem()) pool_.push_back(std::move(sp));
    }
    auto [first, last] = VisibleItems();
    int want = std::max(0, last - first + 1);
    // Must come before KeepSlots, which reads itemIndexOfChild_ and may only hand out children
    // that exist.
    FitChildren(want);
    ShowItems(first, KeepSlots(itemIndexOfChild_, first, last, want));
}

// First and last are inclusive; {0, -1} is the empty range. Steps are kept at 1 or more so the
// divisions hold for items of no size.
std::pair<int, int> GList::VisibleItems() const {
    if (numItems_ <= 0 || !itemSizeKnown_) return {0, -1};
    if (vertical()) {
        int per = PerLine();
        float step = std::max(1.0f, itemSize_.y + lineGap_);
        int firstLine = std::max(0, static_cast<int>(std::floor((scroll_ - margin_[0]) / step)));
        int lastLine = static_cast<int>(std::ceil((scroll_ + height() - margin_[0]) / step)) - 1;
        return {firstLine * per, std::min(numItems_ - 1, (lastLine + 1) * per - 1)};
    }
    float step = std::max(1.0f, itemSize_.x + columnGap_);
    int first = std::max(0, static_cast<int>(std::floor((scroll_ - margin_[3]) / step)));
    int last = std::min(numItems_ - 1,
                        static_cast<int>(std::floor((scroll_ + width() - margin_[3]) / step)));
    return {first, last};
}

void GList::FitChildren(int want) {
    while (numChildren() > want) {
        pool_.push_back(TakeChild(children_.back().get()));
        // Dropped together with the child, to keep the two vectors parallel.
        itemIndexOfChild_.pop_back();
    }
    while (numChildren() < want) {
        auto sp = MakeItem();
        if (!sp) break;
        GObject* raw = sp.get();
        children_.push_back(std::move(sp));
        raw->SetParentInternal(this);
        // A pooled child may still carry another item's content; -1 makes ShowItems render it.
        itemIndexOfChild_.push_back(-1);
    }
    itemIndexOfChild_.resize(static_cast<size_t>(numChildren()), -1);
}

void GList::ShowItems(int first, const std::vector<int>& slotOf) {
    for (size_t k = 0; k < slotOf.size(); ++k) {
        int c = slotOf[k];
        if (c < 0) continue;
        int index = first + static_cast<int>(k);
        GObject* item = children_[static_cast<size_t>(c)].get();
        Vec2 p = ItemPosition(index);
        // Set even for a kept item, because scrolling moves it.
        item->SetXY(p.x, p.y);
        if (itemIndexOfChild_[static_cast<size_t>(c)] != index) {
            // Stored before rendering, so a renderer that asks ChildIndexToItemIndex gets the new
            // index.
            itemIndexOfChild_[static_cast<size_t>(c)] = index;
            Render(index, item);
        }
    }
}

// Renders the current children again in place, without touching layout or the number of items.
void GList::RefreshVirtualList() {
    if (!virtual_) {
        for (int i = 0; i < numChildren(); ++i) Render(i, GetChildAt(i));
        return;
    }
    for (size_t c = 0; c < children_.size() && c < itemIndexOfChild_.size(); ++c)
        if (itemIndexOfChild_[c] >= 0) Render(itemIndexOfChild_[c], children_[c].get());
}

int GList::ChildIndexToItemIndex(int childIndex) const {
    if (childIndex < 0 || childIndex >= numChildren()) return -1;
    if (!virtual_) return childIndex;
    return itemIndexOfChild_[static_cast<size_t>(childIndex)];
}

// In a virtual list only items that have a child now are found; one scrolled out of range gives
// -1.
int GList::ItemIndexToChildIndex(int itemIndex) const {
    if (!virtual_) return itemIndex >= 0 && itemIndex < numChildren() ? itemIndex : -1;
    for (size_t c = 0; c < itemIndexOfChild_.size(); ++c)
        if (itemIndexOfChild_[c] == itemIndex) return static_cast<int>(c);
    return -1;
}

GObject* GList::AddItemFromPool(std::string_view url) {
    if (virtual_) {
        eng::Log::Error(
            "UI", eng::Str("list ", name(), ": items of a virtual list come from SetNumItems"));
        return nullptr;
    }
    std::shared_ptr<GObject> sp;
    // Only the default item comes from the pool; another URL creates a new object. The renderer
    // isn't called for an added item, so the caller fills it in.
    if (url.empty() || url == defaultItem_) {
        sp = MakeItem();
    } else if (GObject* obj = UIPackage::CreateObjectFromURL(url)) {
        sp = detail::CurrentStage().Release(obj);
    }
    if (!sp) return nullptr;
    GObject* raw = sp.get();
    children_.push_back(std::move(sp));
    raw->SetParentInternal(this);
    numItems_ = numChildren();
    Relayout();
    return raw;
}

void GList::RemoveChildrenToPool() {
    while (!children_.empty()) pool_.push_back(TakeChild(children_.back().get()));
    itemIndexOfChild_.clear();
    // A virtual list keeps its count, so the next Relayout brings the visible items back and
    // renders them.
    if (!virtual_) numItems_ = 0;
}

void GList::DragBy(Vec2 delta) {
    // Content follows the pointer: dragging by -20 raises the scroll position by 20, within its
    // limits.
    SetScrollPos(scroll_ - (vertical() ? delta.y : delta.x));
}

void GList::OnSizeChanged(Vec2) {
    Relayout();
}

void GList::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    // Drawn before the children so that it lies behind them.
    if (hasBackground_)
        painter.FillRect(m, {0, 0}, size(), background_.WithAlpha(background_.a * alpha));
    GComponent::Draw(painter, m, alpha);
}

GObject* GList::HitTest(Vec2 local) {
    // Tested first so that items scrolled outside the box can't be hit; a point between items hits
    // the list itself.
    if (!ContainsLocal(local)) return nullptr;
    if (GObject* hit = HitTestChildren(local)) return hit;
    return this;
}

}  // namespace ui
