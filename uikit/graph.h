// GGraph: one shape filling its rectangle; GImage: an image item of a package, drawn from its
// shapes and scaled to the object's size.
#pragma once

#include <memory>
#include <vector>

#include "uikit/object.h"
#include "uikit/shape.h"

namespace ui {

struct PackageItem;
namespace detail {
class PaintCache;
}

class GGraph : public GObject {
public:
    GGraph();
    ~GGraph() override;
    Shape& shape() { return shape_; }
    const Shape& shape() const { return shape_; }
    // Fill colour of the shape.
    Color color() const { return shape_.fill; }
    void SetColor(Color c);
    void DrawRect(float width, float height, float lineSize, Color lineColor, Color fillColor,
                  float cornerRadius = 0);
    void DrawEllipse(float width, float height, Color fillColor);

    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;

private:
    Shape shape_;
    Shape drawn_;  // the shape the paint cache holds
    std::unique_ptr<detail::PaintCache> paint_;
};

class GImage : public GObject {
public:
    GImage();
    ~GImage() override;
    void SetSource(const PackageItem* item);
    const PackageItem* source() const { return item_; }
    // Tint, multiplied into every colour.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;

private:
    const PackageItem* item_ = nullptr;
    Color color_;
    std::unique_ptr<detail::PaintCache> paint_;
};

}  // namespace ui
