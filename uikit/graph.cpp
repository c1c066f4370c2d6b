#include "uikit/graph.h"

#include "uikit/internal/painter.h"
#include "uikit/package.h"

namespace ui {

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
    shape_ = Shape{};
    shape_.kind = ShapeKind::Ellipse;
    SetColor(fillColor);
}

void GGraph::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    painter.DrawShape(shape_, m, alpha, {0, 0}, size());
}

void GImage::SetSource(const PackageItem* item) {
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
    if (!item_ || item_->size.x <= 0 || item_->size.y <= 0) return;
    detail::Affine fit =
        m * detail::Affine::Scale(width() / item_->size.x, height() / item_->size.y);
    detail::DrawImageItem(painter, *item_, fit, alpha, color_);
}

}  // namespace ui
