// A shape's soft shadow: the faint colour as deep as the outlines stacked over each pixel, and
// (where the outlines allow it) each pixel blended once, not once per layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "uikit/internal/painter.h"
#include "uikit/shape.h"

namespace {

using ui::Vec2;

struct Sample {
    float alpha = 0;  // coverage of the shadow colour after every draw, in draw order
    int draws = 0;    // triangles that covered the point
};

bool Inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto edge = [](Vec2 u, Vec2 v, Vec2 q) {
        return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
    };
    if (edge(a, b, c) == 0) return false;  // no area: the screen draws nothing
    float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// Blends the list's plain triangles at one point, in order, as the screen would.
Sample Composite(const eng::DrawList2D& list, Vec2 p) {
    Sample s;
    for (const eng::DrawCmd2D& cmd : list.commands) {
        if (cmd.texture != 0) continue;
        for (uint32_t i = cmd.indexOffset; i + 2 < cmd.indexOffset + cmd.indexCount; i += 3) {
            const eng::Vertex2D& a = list.vertices[list.indices[i]];
            const eng::Vertex2D& b = list.vertices[list.indices[i + 1]];
            const eng::Vertex2D& c = list.vertices[list.indices[i + 2]];
            if (!Inside(p, {a.x, a.y}, {b.x, b.y}, {c.x, c.y})) continue;
            float src = static_cast<float>(a.rgba >> 24) / 255.0f;
            s.alpha = src + s.alpha * (1 - src);
            ++s.draws;
        }
    }
    return s;
}

// Signed distance from a rounded rectangle (negative inside).
float RoundRectDistance(Vec2 p, Vec2 xy, Vec2 size, float radius) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    float qx = std::fabs(p.x - (xy.x + hx)) - (hx - radius);
    float qy = std::fabs(p.y - (xy.y + hy)) - (hy - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

TEST(ShapeShadowTest, LayersStackAsDeepAsTheirOutlinesAndEachPixelIsBlendedOnce) {
    struct Case {
        const char* what;
        ui::ShapeKind kind;
        float radius;    // rect corners; the circle's radius
        float scale;     // screen pixels per unit
        bool once;       // every pixel blended once
        float tint = 1;  // a fading window's alpha over the shape
    };
    const Case cases[] = {
        {"a pill at a phone's density", ui::ShapeKind::Rect, 40, 3, true},
        {"a square-cornered panel", ui::ShapeKind::Rect, 0, 1, true},
        {"a small rounded rect", ui::ShapeKind::Rect, 10, 1, true},
        {"a circle", ui::ShapeKind::Ellipse, 50, 1, true},
        {"a pill in a window fading out", ui::ShapeKind::Rect, 40, 3, true, 0.4f},
    };
    const Vec2 xy{40, 40}, size{200, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Shape shape;
        shape.kind = c.kind;
        shape.hasShadow = true;
        shape.shadowColor = {0, 0, 0, 0.25f};
        shape.shadowOffset = {0, 8};
        shape.shadowBlur = 24;
        shape.radius = c.radius;
        Vec2 boxSize = c.kind == ui::ShapeKind::Rect ? size : Vec2{2 * c.radius, 2 * c.radius};
        eng::DrawList2D list;
        ui::detail::Painter painter(list, nullptr);
        painter.PushTint({1, 1, 1, c.tint});
        painter.DrawShape(shape, ui::detail::Affine::Scale(c.scale, c.scale), 1, xy, boxSize);

        const float layerAlpha = 0.25f / 3 * c.tint;
        int checked = 0, deep = 0;
        for (float y = 0; y < 200; y += 1.7f) {
            for (float x = 0; x < 300; x += 1.3f) {
                Vec2 local{x - shape.shadowOffset.x, y - shape.shadowOffset.y};
                float d = c.kind == ui::ShapeKind::Rect
                              ? RoundRectDistance(local, xy, boxSize, c.radius)
                              : std::hypot(local.x - xy.x - c.radius, local.y - xy.y - c.radius) -
                                    c.radius;
                int layers = 0;
                bool nearEdge = false;
                for (int l = 1; l <= 5; ++l) {
                    float grow = 24 * (static_cast<float>(l) / 5 - 0.35f);
                    layers += d < grow;
                    nearEdge = nearEdge || std::fabs(d - grow) < 1.5f;
                }
                if (nearEdge) continue;
                Vec2 screen{x * c.scale, y * c.scale};
                Sample s = Composite(list, screen);
                float expected = 1 - std::pow(1 - layerAlpha, static_cast<float>(layers));
                ASSERT_NEAR(s.alpha, expected, 2.5f / 255) << "at " << x << "," << y;
                if (c.once) {
                    ASSERT_LE(s.draws, 1) << "at " << x << "," << y;
                }
                ++checked;
                deep += layers == 5;
            }
        }
        EXPECT_GT(checked, 1000);
        EXPECT_GT(deep, 100);
    }
}

}  // namespace
