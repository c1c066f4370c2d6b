/*
 * Draws vector shapes, either one the object holds itself or those of a package image stretched to
 * the object's size. Both Draw methods first try to replay recorded output; failing that, they
 * draw anew and record what was added since the mark. Whatever changes the picture must therefore
 * be in the key or compared beside it.
 */
#include "uikit/graph.h"

#include <cstdint>

#include "uikit/internal/paint_cache.h"
#include "uikit/internal/painter.h"
#include "uikit/package.h"

namespace ui {

// Constructors and destructors are defined here, where PaintCache is a complete type, as the
// unique_ptr needs.
GGraph::GGraph() : paint_(std::make_unique<detail::PaintCache>()) {}
GGraph::~GGraph() = default;
GImage::GImage() : paint_(std::make_unique<detail::PaintCache>()) {}
GImage::~GImage() = default;

void GGraph::SetColor(Color c) {
    shape_.fill = c;
    shape_.hasFill = true;
    shape_.hasGradient = false;
}

void GGraph::DrawRect(float width, float height, float lineSize, Color lineColor, Color fillColor,
                      float cornerRadius) {
    SetSize(width, height);
    shape_ = Shape{};
    shape_.kind = ShapeKind::Rect;
    shape_.radius = cornerRadius;
    shape_.strokeWidth = lineSize;
    shape_.strokeColor = lineColor;
    SetColor(fillColor);
}

void GGraph::DrawEllipse(float width, float height, Color fillColor) {
    SetSize(width, height);
    // A fresh shape drops the stroke and radius of an earlier DrawRect; SetColor has to follow,
    // because it sets the fill flag.
    shape_ = Shape{};
    shape_.kind = ShapeKind::Ellipse;
    SetColor(fillColor);
}

void GGraph::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    const std::initializer_list<float> key = {alpha, width(), height(), m.a, m.b,
                                              m.c,   m.d,     m.tx,     m.ty};
    // The shape is not in the key, so it is compared with the one last drawn.
    if (shape_ == drawn_ && paint_->Replay(painter, key)) return;
    const detail::Painter::Mark from = painter.Here();
    painter.DrawShape(shape_, m, alpha, {0, 0}, size());
    drawn_ = shape_;
    paint_->Keep(painter, from, key);
}

void GImage::SetSource(const PackageItem* item) {
    // Anything but an image item clears the source, and Draw then adds nothing.
    item_ = item && item->type == PackageItemType::Image ? item : nullptr;
}

namespace detail {
void DrawImageItem(Painter& painter, const PackageItem& item, const Affine& m, float alpha,
                   Color tint) {
    for (const Shape& s : item.shapes) {
        if (s.tinted) painter.PushTint(tint);
        painter.DrawShape(s, m, alpha, {0, 0}, item.size);
        if (s.tinted) painter.PopTint();
    }
}
}  // namespace detail

void GImage::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    // The item's size is a divisor below, so zero has to stop here. An item 50 wide in an object
    // 100 wide gets a horizontal scale of 2.
    if (!item_ || item_->size.x <= 0 || item_->size.y <= 0) return;
    detail::Affine fit =
        m * detail::Affine::Scale(width() / item_->size.x, height() / item_->size.y);
    // Package items do not change once loaded: the item, its tint and the map are the key.
    const auto id = reinterpret_cast<uintptr_t>(item_);
    // A float holds whole numbers exactly up to 2^24, so the pointer is split into 24, 24 and 16
    // bits. The cast to uint64_t keeps the shift by 48 defined where pointers have 32 bits.
    const std::initializer_list<float> key = {static_cast<float>(id & 0xffffff),
                                              static_cast<float>((id >> 24) & 0xffffff),
                                              static_cast<float>(uint64_t{id} >> 48),
                                              color_.r,
                                              color_.g,
                                              color_.b,
                                              color_.a,
                                              alpha,
                                              fit.a,
                                              fit.b,
                                              fit.c,
                                              fit.d,
                                              fit.tx,
                                              fit.ty};
    if (paint_->Replay(painter, key)) return;
    const detail::Painter::Mark from = painter.Here();
    detail::DrawImageItem(painter, *item_, fit, alpha, color_);
    paint_->Keep(painter, from, key);
}

}  // namespace ui
