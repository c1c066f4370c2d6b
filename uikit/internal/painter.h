// Fills an eng::DrawList2D with triangles: shapes (rects, rounded rects, ellipses, polygons,
// polylines, gradients, shadows) and glyph quads. Callers pass an affine map from their local
// coordinates to the list's pixels.
#pragma once

#include <vector>

#include "engine/render/render_device.h"
#include "uikit/shape.h"
#include "uikit/types.h"

namespace ui::detail {

class Font;
struct TextLayout;

struct ClipRect {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
    bool operator==(const ClipRect&) const = default;
};

// What one object drew, kept to be appended again while nothing that shaped it has changed:
// the object's own inputs (its key, compared by the object) and the painter's state.
struct PaintRecord {
    struct Cmd {
        eng::TextureId texture;
        float clip[4];
        uint32_t indexCount;
    };
    std::vector<eng::Vertex2D> vertices;
    std::vector<uint32_t> indices;  // counted from the record's first vertex
    std::vector<Cmd> commands;
    // The painter's state it was drawn in.
    Color tint;
    ClipRect clip;
    float rasterScale = 0;
    bool valid = false;
};

class Painter {
public:
    Painter(eng::DrawList2D& out, Font* font) : out_(out), font_(font) {}

    Font* font() const { return font_; }
    // Extra factor from the list's pixels to real screen pixels (world panels), for choosing
    // glyph raster sizes.
    void SetRasterScale(float s) { rasterScale_ = s; }
    // Multiplies every colour drawn until popped.
    void PushTint(Color c);
    void PopTint();
    // The alpha the tint multiplies every colour's by.
    float tintAlpha() const { return tints_.empty() ? 1.0f : tints_.back().a; }
    // Intersects the clip with a local rectangle (its bounding box in pixels) until popped.
    void PushClip(const Affine& m, Vec2 xy, Vec2 size);
    void PopClip();

    // A shape; rect and ellipse geometry left unset takes `box` (xy, size).
    void DrawShape(const Shape& s, const Affine& m, float alpha, Vec2 boxXY, Vec2 boxSize);
    void FillRect(const Affine& m, Vec2 xy, Vec2 size, Color c, float radius = 0);
    // Text laid out in a box: alignment, optional outline, optional shrink factor.
    struct TextStyle {
        AlignType align = AlignType::Left;
        VertAlignType valign = VertAlignType::Top;
        float scale = 1;
        float strokeWidth = 0;
        Color strokeColor;
    };
    void DrawText(const TextLayout& layout, const Affine& m, float alpha, Vec2 boxSize,
                  const TextStyle& style);
    // Where a text's top-left lands in its box for the given alignment.
    static Vec2 TextOrigin(const TextLayout& layout, Vec2 boxSize, const TextStyle& style);

    // Replays `record` when it was drawn in the painter's present state; false otherwise.
    bool Replay(const PaintRecord& record);
    // Where the output stands, then: what was drawn since into `record`.
    struct Mark {
        size_t vertices, indices, commands;
    };
    Mark Here() const { return {out_.vertices.size(), out_.indices.size(), out_.commands.size()}; }
    void Record(const Mark& from, PaintRecord* record) const;

    // Low level: a convex fan / a triangle list in local coordinates with one colour each.
    void Polygon(const Affine& m, const std::vector<Vec2>& pts, const std::vector<Color>& colors);
    void Stroke(const Affine& m, const std::vector<Vec2>& pts, bool closed, float width, Color c);
    // The band between two outlines of as many points, point i of one facing point i of the other.
    void Ring(const Affine& m, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner,
              Color c);

private:
    uint32_t Rgba(Color c, float alpha) const;
    void Begin(eng::TextureId tex);
    uint32_t AddVertex(Vec2 px, float u, float v, uint32_t rgba);
    void Tri(uint32_t a, uint32_t b, uint32_t c);
    // Triangles from `center` to each of the first `segs` edges of the outline.
    void Fan(const Affine& m, Vec2 center, Color centerColor, const std::vector<Vec2>& pts,
             const std::vector<Color>& colors, size_t segs);
    // `outline` > 0: the outline that wide (local units) instead of the glyphs, in `override`'s
    // colour. `baked`: the outline as one quad per glyph from the atlas, else eight copies.
    void Glyphs(const TextLayout& layout, const Affine& m, float alpha, Vec2 box,
                const TextStyle& st, const Color* override, float outline, bool baked);
    static float PixelScale(const Affine& m);

    eng::DrawList2D& out_;
    Font* font_;
    float rasterScale_ = 1;
    std::vector<Color> tints_;
    std::vector<ClipRect> clips_;
};

// Outline points of shapes in local coordinates; `segments` (per corner, per full turn)
// overrides the detail chosen by size.
std::vector<Vec2> RoundRectPoints(Vec2 xy, Vec2 size, float radius, float pixelScale,
                                  int segments = 0);
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, float a0, float a1, float pixelScale,
                                int segments = 0);
int CornerSegments(Vec2 size, float radius, float pixelScale);
int EllipseSegments(Vec2 radii, float pixelScale);
// Triangles of a simple polygon (indices into pts), by ear clipping.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& pts);

}  // namespace ui::detail
