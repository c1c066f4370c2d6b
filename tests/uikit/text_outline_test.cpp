// An outlined text: the outline comes from the atlas as one quad per glyph, and the screen shows
// what the glyph's eight shifted copies blended one over another would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/drivers/null/null_render_device.h"
#include "uikit/internal/font.h"
#include "uikit/internal/painter.h"
#include "uikit/internal/text_layout.h"

namespace {

using ui::Vec2;

constexpr int kAtlas = 1024;
const Vec2 kDirs[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                       {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};

struct Quad {
    float x0, y0, x1, y1;  // pixels
    float u0, v0, u1, v1;
    eng::TextureId texture;
    uint32_t rgba;
};

// The list's textured quads (two triangles each, axis-aligned), in draw order.
std::vector<Quad> Quads(const eng::DrawList2D& list) {
    std::vector<Quad> out;
    for (const eng::DrawCmd2D& cmd : list.commands) {
        if (cmd.texture == 0) continue;
        for (uint32_t i = cmd.indexOffset; i + 5 < cmd.indexOffset + cmd.indexCount; i += 6) {
            const eng::Vertex2D& a = list.vertices[list.indices[i]];
            const eng::Vertex2D& c = list.vertices[list.indices[i + 2]];
            out.push_back({a.x, a.y, c.x, c.y, a.u, a.v, c.u, c.v, cmd.texture, a.rgba});
        }
    }
    return out;
}

// The atlas sampled as the screen does: bilinear between texel centres, clamped at the edge.
float Bilinear(const eng::NullRenderDevice::Texture& t, float u, float v) {
    float sx = u * kAtlas - 0.5f, sy = v * kAtlas - 0.5f;
    int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, t.width - 1), y = std::clamp(y, 0, t.height - 1);
        return static_cast<float>(t.pixels[static_cast<size_t>(y * t.width + x)]) / 255.0f;
    };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Coverage of `q` moved by `shift` at pixel centre p; 0 outside it.
float Cover(const eng::NullRenderDevice& dev, const Quad& q, Vec2 p, Vec2 shift = {}) {
    float x = p.x - shift.x, y = p.y - shift.y;
    if (x < q.x0 || x >= q.x1 || y < q.y0 || y >= q.y1) return 0;
    float u = q.u0 + (q.u1 - q.u0) * (x - q.x0) / (q.x1 - q.x0);
    float v = q.v0 + (q.v1 - q.v0) * (y - q.y0) / (q.y1 - q.y0);
    return Bilinear(*dev.texture(q.texture), u, v);
}

TEST(TextOutlineTest, OneBakedQuadPerGlyphShowsTheEightShiftedCopies) {
    std::string path = ui::detail::Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(path.empty()) << "no CJK font found through fontconfig";
    struct Case {
        const char* what;
        float size;    // font size, local units
        float stroke;  // outline width, local units
        float scale;   // screen pixels per unit
        Vec2 at;       // where the text's box lies, pixels (fractions: between pixels)
    };
    const Case cases[] = {
        {"a name bar at a phone's density", 22, 1.5f, 3, {40.3f, 30.6f}},
        {"a small label, one unit a pixel", 14, 1, 1, {20, 12}},
        {"a wide outline on a large title", 40, 3, 1.4f, {10.5f, 8.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::NullRenderDevice dev;
        ui::detail::Font font(path, &dev);
        ASSERT_TRUE(font.loaded());
        ui::detail::LayoutOptions opt;
        ui::detail::TextLayout layout =
            ui::detail::LayoutText(&font, {{"Aj 名字", {1, 1, 1, 1}, c.size}}, opt);
        ui::detail::Affine m = ui::detail::Affine::Translate(c.at.x, c.at.y) *
                               ui::detail::Affine::Scale(c.scale, c.scale);
        ui::detail::Painter::TextStyle st;
        st.strokeWidth = c.stroke;
        st.strokeColor = {0, 0, 0, 1};
        const Vec2 box{layout.width, layout.height};

        eng::DrawList2D plain, outlined, faded;
        ui::detail::Painter::TextStyle none = st;
        none.strokeWidth = 0;
        ui::detail::Painter(plain, &font).DrawText(layout, m, 1, box, none);
        ui::detail::Painter(outlined, &font).DrawText(layout, m, 1, box, st);
        ui::detail::Painter fading(faded, &font);
        fading.PushTint({1, 1, 1, 0.5f});
        fading.DrawText(layout, m, 1, box, st);

        std::vector<Quad> glyphs = Quads(plain), all = Quads(outlined);
        ASSERT_EQ(glyphs.size(), 4u);  // the space draws nothing
        ASSERT_EQ(all.size(), 2 * glyphs.size()) << "one outline quad and one glyph per character";
        // A see-through outline darkens where its copies overlap: drawn as the eight copies.
        EXPECT_EQ(Quads(faded).size(), 9 * glyphs.size());
        std::vector<Quad> outline(all.begin(), all.begin() + static_cast<long>(glyphs.size()));
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Quad& g = all[glyphs.size() + i];
            EXPECT_EQ(g.rgba, glyphs[i].rgba);
            EXPECT_FLOAT_EQ(g.x0, glyphs[i].x0) << "the glyphs themselves drawn as before";
            EXPECT_EQ(outline[i].rgba, st.strokeColor.ToRGBA8());
        }

        // Every pixel round the text: the outline's coverage against the eight copies'.
        const float w = c.stroke * c.scale;
        int inked = 0, compared = 0;
        float worst = 0, total = 0;
        for (float y = c.at.y - 6 * w; y < c.at.y + box.y * c.scale + 6 * w; y += 1) {
            for (float x = c.at.x - 6 * w; x < c.at.x + box.x * c.scale + 6 * w; x += 1) {
                Vec2 p{std::floor(x) + 0.5f, std::floor(y) + 0.5f};
                // The eight copies' coverage here and half a pixel round: the baked outline may
                // move an edge by less than a pixel, no more.
                auto copies = [&](Vec2 q) {
                    float clear = 1;
                    for (const Quad& g : glyphs)
                        for (Vec2 d : kDirs) clear *= 1 - Cover(dev, g, q, d * w);
                    return 1 - clear;
                };
                float here = copies(p), lo = here, hi = here;
                for (Vec2 n : {Vec2{-0.5f, 0}, Vec2{0.5f, 0}, Vec2{0, -0.5f}, Vec2{0, 0.5f}}) {
                    float a = copies(p + n);
                    lo = std::min(lo, a), hi = std::max(hi, a);
                }
                float baked = 1;
                for (const Quad& q : outline) baked *= 1 - Cover(dev, q, p);
                baked = 1 - baked;
                worst = std::max(worst, std::max(lo - baked, baked - hi));
                total += std::fabs(baked - here);
                inked += here > 0.5f;
                ++compared;
            }
        }
        EXPECT_GT(inked, 100) << "the outline has ink";
        EXPECT_LT(worst, 0.25f) << "an edge moved by more than half a pixel";
        EXPECT_LT(total / static_cast<float>(compared), 0.02f);
    }
}

TEST(TextOutlineTest, AOneColourTextOnTwoAtlasPagesGoesInAsFewDrawsAsPages) {
    std::string path = ui::detail::Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(path.empty()) << "no CJK font found through fontconfig";
    eng::NullRenderDevice dev;
    ui::detail::Font font(path, &dev);
    ui::detail::LayoutOptions opt;
    const float size = 30;
    // "Aj" on the first page; other glyphs fill it, so the rest of the text lands on the next.
    ui::detail::Painter::TextStyle st;
    eng::DrawList2D first;
    ui::detail::Painter(first, &font)
        .DrawText(ui::detail::LayoutText(&font, {{"Aj", {1, 1, 1, 1}, size}}, opt),
                  ui::detail::Affine{}, 1, {200, 50}, st);
    for (uint32_t cp = 0x4E00; font.pageCount() < 2 && cp < 0x4E00 + 400; ++cp)
        font.Bitmap(cp, 160);
    ASSERT_EQ(font.pageCount(), 2u);

    st.strokeWidth = 2;
    st.strokeColor = {0, 0, 0, 1};
    ui::detail::TextLayout layout =
        ui::detail::LayoutText(&font, {{"Aj 名字", {1, 1, 1, 1}, size}}, opt);
    eng::DrawList2D list;
    ui::detail::Painter(list, &font).DrawText(layout, ui::detail::Affine{}, 1, {300, 50}, st);
    std::vector<Quad> quads = Quads(list);
    ASSERT_EQ(quads.size(), 8u);
    std::vector<eng::TextureId> pages;
    for (const Quad& q : quads)
        if (std::find(pages.begin(), pages.end(), q.texture) == pages.end())
            pages.push_back(q.texture);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(list.commands.size(), 2u) << "one draw per page";
    // The outlines before every glyph, whatever the order within each.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(quads[i].rgba, st.strokeColor.ToRGBA8());
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(quads[i].rgba, eng::Color(1, 1, 1, 1).ToRGBA8());
}

}  // namespace
