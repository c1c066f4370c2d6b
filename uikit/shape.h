// Shapes drawn by graphs and image items: rectangles (rounded), ellipses and pie slices,
// polygons and polylines, with solid or gradient fills, outlines and soft shadows.
#pragma once

#include <vector>

#include "uikit/types.h"

namespace ui {

enum class ShapeKind : uint8_t { Rect, Ellipse, Polygon, Line };
enum class GradientDir : uint8_t { Vertical, Horizontal, Radial };

struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    // Rect: top-left and size. In a graph, unset geometry takes the graph's own rectangle.
    Vec2 xy, size;
    bool hasRect = false;
    float radius = 0;  // rect corners
    // Ellipse: centre and radii; a pie slice from startAngle to endAngle (degrees, clockwise
    // from 3 o'clock) when they do not cover the full turn.
    Vec2 center, radii;
    bool hasEllipse = false;
    float startAngle = 0, endAngle = 360;
    std::vector<Vec2> points;  // polygon (closed, may be concave) or line
    bool hasFill = false;
    Color fill;
    bool hasGradient = false;
    Color gradientFrom, gradientTo;
    GradientDir gradientDir = GradientDir::Vertical;
    float strokeWidth = 0;  // rect, ellipse, polygon outline; line thickness
    Color strokeColor{0, 0, 0, 1};
    bool hasShadow = false;
    Color shadowColor{0, 0, 0, 0.25f};
    Vec2 shadowOffset{0, 8};
    float shadowBlur = 24;
    float alpha = 1;
    // In an image item: false keeps the shape's own colours when the image is shown tinted
    // (an icon's backdrop stays as it is while the figure on it goes dark).
    bool tinted = true;

    bool operator==(const Shape&) const = default;
};

}  // namespace ui
