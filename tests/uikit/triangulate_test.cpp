// Triangles of shape outlines: they must cover the polygon exactly (no overlap, nothing
// outside), whether it is convex, concave or wound either way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "uikit/internal/painter.h"

namespace {

using ui::Vec2;

// Half the cross product of two edges; the sign tells the winding. (0,0), (10,0), (10,10) gives
// 0.5 * (10 * 10 - 0) = 50, and swapping two corners gives -50.
float SignedArea(Vec2 a, Vec2 b, Vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Shoelace sum over the edges, where the modulo joins the last point to the first. The 10 x 10
// square sums to 200, so its area is 100; a reversed outline gives the same size with a minus
// sign.
float PolygonArea(const std::vector<Vec2>& p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 &a = p[i], &b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return 0.5f * s;
}

std::vector<Vec2> Reversed(std::vector<Vec2> p) {
    return {p.rbegin(), p.rend()};
}

// Even steps lie on the outer radius and odd ones on the inner, so Star(5, 100, 40) has 10
// corners, 36 degrees apart, and every inner one is concave.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer,
              a = static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

struct Case {
    const char* name;
    std::vector<Vec2> pts;
};

TEST(Triangulate, TrianglesCoverThePolygonExactly) {
    const std::vector<Vec2> ell = {{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"rounded rect", ui::detail::RoundRectPoints({5, 5}, {300, 120}, 40, 1)},
        {"pill with touching corners", ui::detail::RoundRectPoints({0, 0}, {200, 80}, 40, 1)},
        {"ellipse", ui::detail::EllipsePoints({0, 0}, {90, 40}, 0, 360, 1)},
        {"pie",
         [] {
             // The centre joins the ends of the 270 degree arc, which makes it a concave corner.
             auto p = ui::detail::EllipsePoints({0, 0}, {50, 50}, 0, 270, 1);
             p.insert(p.begin(), Vec2{0, 0});
             return p;
         }()},
        {"L shape", ell},
        {"L shape reversed", Reversed(ell)},
        {"star", Star(5, 100, 40)},
        {"star reversed", Reversed(Star(5, 100, 40))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> tris = ui::detail::Triangulate(c.pts);
        ASSERT_EQ(tris.size() % 3, 0u);
        // A simple polygon with n corners splits into n - 2 triangles: 8 for the ten-cornered
        // star.
        EXPECT_EQ(tris.size() / 3, c.pts.size() - 2);
        float sum = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            ASSERT_LT(tris[i + 2], c.pts.size());
            // Absolute areas, so the winding of the triangles does not matter here.
            sum += std::fabs(SignedArea(c.pts[tris[i]], c.pts[tris[i + 1]], c.pts[tris[i + 2]]));
        }
        // Any triangle outside the outline or over another adds area.
        float area = std::fabs(PolygonArea(c.pts));
        EXPECT_NEAR(sum, area, area * 1e-4f);
    }
}

}  // namespace
