/*
 * Turns shapes, polygons and laid-out text into vertices, indices and draw commands appended to
 * out_. A shape becomes a list of outline points in local coordinates, which is filled by a fan or
 * by triangulation, and stroked with a strip; text becomes one or more textured quads per visible
 * glyph. The points are mapped through the Affine here, so the output is already in target
 * coordinates. Drawing goes through Begin, AddVertex and Tri in that order, because Tri counts its
 * indices on the command that Begin left last. The tint and clip stacks are read at the moment of
 * drawing: Rgba takes the top tint and Begin the top clip, so both must be pushed before the draws
 * they affect.
 */
#include "uikit/internal/painter.h"

#include <algorithm>
#include <cmath>

#include "uikit/internal/font.h"
#include "uikit/internal/text_layout.h"

namespace ui::detail {
namespace {

// Gives a zero vector for lengths up to 1e-6, so coincident points do not divide by zero; Stroke
// tests for that result.
Vec2 Norm(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? Vec2{v.x / len, v.y / len} : Vec2{0, 0};
}
// Twice the signed area of the triangle a, b, c, positive when the corner at b turns from the x
// axis towards the y axis: (0,0), (1,0), (1,1) gives 1. Callers multiply by the outline's own sign
// so that either winding works.
float Cross2(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
Color Mix(Color a, Color b, float t) {
    return eng::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Exact comparison: the slightest difference in a clip starts a new draw command.
bool SameClip(const float* a, const ClipRect& b) {
    return a[0] == b.x0 && a[1] == b.y0 && a[2] == b.x1 && a[3] == b.y1;
}

}  // namespace

// On failure `out` is left as it was, so the result must be checked before using it.
bool Affine::Invert(Affine* out) const {
    float det = a * d - b * c;
    // A zero scale on either axis flattens the plane to a line, which has no inverse.
    if (std::fabs(det) < 1e-12f) return false;
    float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse shift is the old one put through the inverted linear part and negated, so r.a to
    // r.d must be set first. A scale of 2 with tx 10 gives r.a 0.5 and r.tx -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    *out = r;
    return true;
}

// Positive angles turn the x axis towards the y axis, which is clockwise on screen as y points
// down here: 90 degrees takes (1, 0) to (0, 1).
Affine Affine::Rotate(float degrees) {
    float r = degrees * eng::kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// The square root of the area factor, so rotation and mirroring do not change it, and uneven
// scales give their geometric mean: 4 by 1 counts as 2.
float Painter::PixelScale(const Affine& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Each entry is stored already multiplied by the one below it, so Rgba needs only the top and
// popping brings back the outer tint without any division.
void Painter::PushTint(Color c) {
    Color t = tints_.empty() ? Color{} : tints_.back();
    tints_.push_back({t.r * c.r, t.g * c.g, t.b * c.b, t.a * c.a});
}
void Painter::PopTint() {
    if (!tints_.empty()) tints_.pop_back();
}

// Clips are axis-aligned in the target, so a rotated rectangle clips to the bounds of its four
// mapped corners, which are larger than the rectangle itself.
void Painter::PushClip(const Affine& m, Vec2 xy, Vec2 size) {
    Vec2 p[4] = {m.Apply(xy), m.Apply({xy.x + size.x, xy.y}), m.Apply({xy.x, xy.y + size.y}),
                 m.Apply({xy.x + size.x, xy.y + size.y})};
    ClipRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (auto& q : p) {
        r.x0 = std::min(r.x0, q.x), r.y0 = std::min(r.y0, q.y);
        r.x1 = std::max(r.x1, q.x), r.y1 = std::max(r.y1, q.y);
    }
    // A nested clip can only narrow the one around it: 50 to 150 inside 0 to 100 leaves 50 to 100.
    // The top entry therefore stands for the whole stack.
    if (!clips_.empty()) {
        const ClipRect& o = clips_.back();
        r.x0 = std::max(r.x0, o.x0), r.y0 = std::max(r.y0, o.y0);
        r.x1 = std::min(r.x1, o.x1), r.y1 = std::min(r.y1, o.y1);
    }
    clips_.push_back(r);
}
void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// The tint is applied here, last of all, so callers pass untinted colours. Those that have already
// folded the object's alpha into the colour pass 1 for `alpha`, or it would count twice.
uint32_t Painter::Rgba(Color c, float alpha) const {
    if (!tints_.empty()) {
        const Color& t = tints_.back();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    c.a *= alpha;
    return c.ToRGBA8();
}

// Keeps using the last command while texture and clip stay the same, so a run of plain shapes
// under one clip is a single draw. With no clip pushed, the range 0 to 1e9 stands in for one.
void Painter::Begin(eng::TextureId tex) {
    ClipRect clip = clips_.empty() ? ClipRect{0, 0, 1e9f, 1e9f} : clips_.back();
    if (!out_.commands.empty()) {
        const eng::DrawCmd2D& last = out_.commands.back();
        if (last.texture == tex && SameClip(last.clip, clip)) return;
    }
    eng::DrawCmd2D cmd;
    cmd.texture = tex;
    cmd.clip[0] = clip.x0, cmd.clip[1] = clip.y0, cmd.clip[2] = clip.x1, cmd.clip[3] = clip.y1;
    // A command owns one unbroken run of indices starting here, so indices may only ever be
    // appended to the newest command.
    cmd.indexOffset = static_cast<uint32_t>(out_.indices.size());
    out_.commands.push_back(cmd);
}

// The returned index counts from the start of out_.vertices, not from the current command.
uint32_t Painter::AddVertex(Vec2 px, float u, float v, uint32_t rgba) {
    out_.vertices.push_back({px.x, px.y, u, v, rgba});
    return static_cast<uint32_t>(out_.vertices.size() - 1);
}

// Needs an earlier Begin: with no command in the list, back() has nothing to refer to.
void Painter::Tri(uint32_t a, uint32_t b, uint32_t c) {
    out_.indices.insert(out_.indices.end(), {a, b, c});
    out_.commands.back().indexCount += 3;
}

// `colors` must hold one entry per point. Begin comes after the size check so that a degenerate
// outline leaves no empty command behind.
void Painter::Polygon(const Affine& m, const std::vector<Vec2>& pts,
                      const std::vector<Color>& colors) {
    if (pts.size() < 3) return;
    Begin(0);
    auto tris = Triangulate(pts);
    // Triangulate numbers the points from 0, so the count before adding them is the offset to
    // their real indices.
    uint32_t base = static_cast<uint32_t>(out_.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) AddVertex(m.Apply(pts[i]), 0, 0, Rgba(colors[i], 1));
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        Tri(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
}

// Fills the band between two outlines whose points pair up by index; outlines of different lengths
// draw nothing. Vertices alternate outer and inner, so pair i sits at base + 2i and base + 2i + 1.
void Painter::Ring(const Affine& m, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner,
                   Color c) {
    size_t n = outer.size();
    if (n < 3 || inner.size() != n) return;
    Begin(0);
    uint32_t rgba = Rgba(c, 1);
    uint32_t base = static_cast<uint32_t>(out_.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        AddVertex(m.Apply(outer[i]), 0, 0, rgba);
        AddVertex(m.Apply(inner[i]), 0, 0, rgba);
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t o0 = base + 2 * i, i0 = o0 + 1;
        // The remainder joins the last pair to the first: with 4 points, i = 3 links base + 6 back
        // to base.
        uint32_t o1 = base + 2 * static_cast<uint32_t>((i + 1) % n), i1 = o1 + 1;
        Tri(o0, o1, i1);
        Tri(o0, i1, i0);
    }
}

// Places two vertices per point, one on each side along the mitre direction. Neighbouring segments
// share them, so joins have neither gaps nor overlaps that would blend twice in a see-through
// stroke.
void Painter::Stroke(const Affine& m, const std::vector<Vec2>& pts, bool closed, float width,
                     Color c) {
    size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    Begin(0);
    uint32_t rgba = Rgba(c, 1);
    float hw = width * 0.5f;
    std::vector<uint32_t> outer(n), inner(n);
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        Vec2 p = pts[i];
        Vec2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        // The ends of an open line have one neighbour only, so they borrow the direction of their
        // single segment and come out cut square.
        Vec2 d0 = hasPrev ? Norm(p - prev) : Norm(next - p);
        Vec2 d1 = hasNext ? Norm(next - p) : d0;
        Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
        Vec2 mit = Norm(n0 + n1);
        // The two normals cancel when the line doubles straight back; the next segment's normal is
        // used instead.
        if (mit.x == 0 && mit.y == 0) mit = n1;
        float dot = mit.x * n1.x + mit.y * n1.y;
        // `dot` is the cosine of half the turn, and dividing by it keeps both edges hw away from
        // the centre line: a 90 degree corner gets 1.41 hw. The floor of 0.5 stops the spike at 2
        // hw, reached at a 120 degree turn; sharper corners get narrower.
        float len = hw / std::max(dot, 0.5f);
        outer[i] = AddVertex(m.Apply(p + mit * len), 0, 0, rgba);
        inner[i] = AddVertex(m.Apply(p - mit * len), 0, 0, rgba);
    }
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        size_t j = (i + 1) % n;
        Tri(outer[i], outer[j], inner[j]);
        Tri(outer[i], inner[j], inner[i]);
    }
}

// Zero means a square corner. Otherwise the count follows the radius in pixels, between 3 and 24:
// a radius of 20 at scale 1 gives 8, a radius of 5 gives the minimum 3.
int CornerSegments(Vec2 size, float radius, float ps) {
    float r = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    return r < 0.01f ? 0 : std::clamp(static_cast<int>(r * ps * 0.4f), 3, 24);
}

// With `segments` given, square corners also get seg + 1 points, all in one place, so that
// outlines of equal detail have equal point counts and can be paired by DrawShadow.
std::vector<Vec2> RoundRectPoints(Vec2 xy, Vec2 size, float radius, float ps, int segments) {
    float r = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    if (r < 0.01f && segments <= 0)
        return {xy, {xy.x + size.x, xy.y}, {xy.x + size.x, xy.y + size.y}, {xy.x, xy.y + size.y}};
    if (r < 0.01f) r = 0;
    // Cannot be 0 here: without a given count the radius is at least 0.01, for which
    // CornerSegments returns 3 or more, so the division by seg below holds.
    int seg = segments > 0 ? segments : CornerSegments(size, radius, ps);
    std::vector<Vec2> pts;
    // Top right, bottom right, bottom left, top left, in step with start angles of -90, 0, 90 and
    // 180 degrees. Changing the order of one without the other would make the outline cross
    // itself.
    Vec2 centers[4] = {{xy.x + size.x - r, xy.y + r},
                       {xy.x + size.x - r, xy.y + size.y - r},
                       {xy.x + r, xy.y + size.y - r},
                       {xy.x + r, xy.y + r}};
    for (int c = 0; c < 4; ++c) {
        float a0 = -90.0f + 90.0f * static_cast<float>(c);
        for (int k = 0; k <= seg; ++k) {
            float a =
                (a0 + 90.0f * static_cast<float>(k) / static_cast<float>(seg)) * eng::kDeg2Rad;
            pts.push_back({centers[c].x + r * std::cos(a), centers[c].y + r * std::sin(a)});
        }
    }
    return pts;
}

int EllipseSegments(Vec2 radii, float ps) {
    return std::clamp(static_cast<int>(std::max(radii.x, radii.y) * ps * 0.5f), 16, 96);
}

// `segments` is the detail of a whole turn, and an arc takes its share: 40 over 90 degrees gives
// 10 segments and 11 points. An end angle before the start counts as an empty span.
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, float a0, float a1, float ps,
                                int segments) {
    float span = std::clamp(a1 - a0, 0.0f, 360.0f);
    bool full = span >= 359.99f;
    int seg = segments > 0 ? segments : EllipseSegments(radii, ps);
    seg = std::max(2, static_cast<int>(static_cast<float>(seg) * span / 360.0f));
    std::vector<Vec2> pts;
    // A full turn leaves out the end point, which would repeat the first; an open arc needs it.
    int count = full ? seg : seg + 1;
    for (int k = 0; k < count; ++k) {
        float a = (a0 + span * static_cast<float>(k) / static_cast<float>(seg)) * eng::kDeg2Rad;
        pts.push_back({center.x + radii.x * std::cos(a), center.y + radii.y * std::sin(a)});
    }
    return pts;
}

namespace {

// Every corner turns the same way (flat ones allowed) and the outline goes round once: the
// edges' x and y directions each change sign at most twice. Rounded rectangles and ellipses,
// nearly every polygon drawn, are convex and need no ear search. Points of arcs come out of
// sin and cos a hair off, so steps and turns below a tiny fraction of the size count as flat.
bool IsConvex(const std::vector<Vec2>& pts, float sign) {
    size_t n = pts.size();
    float minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
    for (const Vec2& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Scales with the larger side, so the test behaves alike at any size: an outline 100 wide
    // ignores steps up to 0.01.
    float eps = 1e-4f * std::max(maxX - minX, maxY - minY);
    auto step = [eps](float d) { return d > eps ? 1 : d < -eps ? -1 : 0; };
    int xFlips = 0, yFlips = 0, firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &a = pts[i], &b = pts[(i + 1) % n], &c = pts[(i + 2) % n];
        float dx = b.x - a.x, dy = b.y - a.y, ex = c.x - b.x, ey = c.y - b.y;
        float flat = 1e-5f * (dx * dx + dy * dy + ex * ex + ey * ey);
        // Cross2 measures an area, so its tolerance grows with the squared edge lengths.
        if (Cross2(a, b, c) * sign < -flat) return false;
        if (int sx = step(dx)) {
            if (!firstX) firstX = sx;
            // Same-way turns alone are not enough: a five-pointed star drawn in one line passes
            // that test but goes round twice, which shows as extra changes of direction. A
            // rectangle has one change within the loop and one at the close.
            if (lastX && sx != lastX) ++xFlips;
            lastX = sx;
        }
        if (int sy = step(dy)) {
            if (!firstY) firstY = sy;
            if (lastY && sy != lastY) ++yFlips;
            lastY = sy;
        }
    }
    // The loop closes: the last direction seen meets the first.
    if (firstX && firstX != lastX) ++xFlips;
    if (firstY && firstY != lastY) ++yFlips;
    return xFlips <= 2 && yFlips <= 2;
}

}  // namespace

// Returns index triples into `pts`. Convex outlines take a plain fan; others are cut ear by ear, a
// corner at a time, until a triangle is left.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& pts) {
    std::vector<uint32_t> out;
    size_t n = pts.size();
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 &a = pts[i], &b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sign of the summed area tells which way the points run; multiplying by it makes a
    // positive cross product mean a convex corner for both windings.
    float sign = area >= 0 ? 1.0f : -1.0f;
    if (IsConvex(pts, sign)) {
        out.reserve((n - 2) * 3);
        // All triangles share point 0: five points give 0 1 2, 0 2 3 and 0 3 4.
        for (uint32_t i = 1; i + 1 < n; ++i) out.insert(out.end(), {0u, i, i + 1});
        return out;
    }
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                     ic = idx[(i + 1) % idx.size()];
            const Vec2 &a = pts[ia], &b = pts[ib], &c = pts[ic];
            if (Cross2(a, b, c) * sign <= 0) continue;  // reflex or flat corner
            bool inside = false;
            for (uint32_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                const Vec2& p = pts[k];
                // Points on the triangle's edge count as inside, so a corner touching another part
                // of the outline is not cut off.
                if (Cross2(a, b, p) * sign >= 0 && Cross2(b, c, p) * sign >= 0 &&
                    Cross2(c, a, p) * sign >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removing the corner shifts the later positions and changes its neighbours, so the
            // search starts again from the front.
            idx.erase(idx.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut) break;  // not simple: fan the rest
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

void Painter::FillRect(const Affine& m, Vec2 xy, Vec2 size, Color c, float radius) {
    auto pts = RoundRectPoints(xy, size, radius, PixelScale(m) * rasterScale_);
    Polygon(m, pts, std::vector<Color>(pts.size(), c));
}

namespace {

// A shape's outline in local coordinates, grown outwards by `grow` (shadow layers are
// grown copies), with the point its fan starts from.
struct ShapeOutline {
    // Held by reference, so the outline must not outlive the shape it was built from.
    const Shape& s;
    Vec2 rxy, rsize;  // rect
    Vec2 ec, er;      // ellipse centre and radii
    // Uses the same 359.99 limit as EllipsePoints, so an arc without its closing point is not also
    // treated as a wedge.
    bool pie;
    float ps;

    ShapeOutline(const Shape& shape, Vec2 boxXY, Vec2 boxSize, float pixelScale)
        : s(shape),
          rxy(shape.hasRect ? shape.xy : boxXY),
          rsize(shape.hasRect ? shape.size : boxSize),
          ec(shape.hasEllipse ? shape.center
                              : Vec2{boxXY.x + boxSize.x * 0.5f, boxXY.y + boxSize.y * 0.5f}),
          er(shape.hasEllipse ? shape.radii : Vec2{boxSize.x * 0.5f, boxSize.y * 0.5f}),
          pie(shape.endAngle - shape.startAngle < 359.99f),
          ps(pixelScale) {}

    // `segments`: the curves' detail, 0 to follow the size (outlines of one detail have as many
    // points, point i of each facing point i of the others).
    std::vector<Vec2> Points(float grow, Vec2* c, int segments = 0) const {
        if (s.kind == ShapeKind::Rect) {
            *c = {rxy.x + rsize.x * 0.5f, rxy.y + rsize.y * 0.5f};
            return RoundRectPoints({rxy.x - grow, rxy.y - grow},
                                   {rsize.x + 2 * grow, rsize.y + 2 * grow}, s.radius + grow, ps,
                                   segments);
        }
        if (s.kind == ShapeKind::Ellipse) {
            std::vector<Vec2> out = EllipsePoints(ec, {er.x + grow, er.y + grow}, s.startAngle,
                                                  s.endAngle, ps, segments);
            // With the centre first, the closed outline runs out along one straight side, round
            // the arc and back along the other.
            if (pie) out.insert(out.begin(), ec);
            *c = ec;
            return out;
        }
        *c = {};
        return s.points;
    }
    int Segments(float grow) const {
        if (s.kind == ShapeKind::Rect)
            return CornerSegments({rsize.x + 2 * grow, rsize.y + 2 * grow}, s.radius + grow, ps);
        return EllipseSegments({er.x + grow, er.y + grow}, ps);
    }
};

// Soft shadow: grown outlines, faint, largest first. A pixel inside k outlines shows the faint
// colour blended k times; drawn as rings between neighbouring outlines, each with the alpha of
// its layers together, the picture is the same and every pixel is blended once.
void DrawShadow(Painter& p, const Affine& m, const ShapeOutline& outline, Color color) {
    const Shape& s = outline.s;
    constexpr int kLayers = 5;
    // The layers overlap, so each gets a third of the colour's alpha: 0.3 gives 0.1 per layer,
    // which adds up to about 0.41 where all five cover.
    const float layerAlpha = color.a / (static_cast<float>(kLayers) * 0.6f);
    // For a blur of 10 the layers grow by 6.5 at l = 5 down to -1.5 at l = 1, so the innermost
    // lies slightly inside the shape.
    auto growOf = [&](int l) { return s.shadowBlur * (static_cast<float>(l) / kLayers - 0.35f); };
    std::vector<Vec2> rings[kLayers];
    // Growing a wedge moves its arc but not its centre, so its outlines do not nest with a band
    // between them all round; it takes the stacked path below.
    bool matched = !(s.kind == ShapeKind::Ellipse && outline.pie);
    // Every outline with the outermost one's detail: the inner ones get a little finer.
    int segments = matched ? outline.Segments(growOf(kLayers)) : 0;
    // The largest goes first because the check at the end of the loop compares each outline with
    // that one.
    for (int l = kLayers; l >= 1; --l) {
        Vec2 c;
        std::vector<Vec2>& sp = rings[l - 1];
        sp = outline.Points(growOf(l), &c, segments);
        for (auto& pt : sp) pt = pt + s.shadowOffset;
        matched = matched && sp.size() >= 3 && sp.size() == rings[kLayers - 1].size();
    }
    if (!matched) {
        for (int l = kLayers; l >= 1; --l) {
            const std::vector<Vec2>& sp = rings[l - 1];
            p.Polygon(m, sp, std::vector<Color>(sp.size(), color.WithAlpha(layerAlpha)));
        }
        return;
    }
    // A tint fading the shadow scales each layer's alpha before they stack.
    const float tint = p.tintAlpha();
    // Nothing would show, and the division by the tint below needs it above zero.
    if (tint <= 0) return;
    for (int l = kLayers; l >= 1; --l) {
        int inside = kLayers - l + 1;  // outlines covering this ring
        float stacked = 1 - std::pow(1 - layerAlpha * tint, static_cast<float>(inside));
        // Rgba will multiply by the tint again, so it is divided out here. With a layer alpha of
        // 0.1 and no tint, the rings from the outside in get 0.1, 0.19, 0.27 and so on.
        Color c = color.WithAlpha(stacked / tint);
        if (l == 1)
            p.Polygon(m, rings[0], std::vector<Color>(rings[0].size(), c));
        else
            p.Ring(m, rings[l - 1], rings[l - 2], c);
    }
}

// The gradient's colour at each outline point and at `center` (a polygon's centre becomes
// the middle of its bounds).
Color GradientColors(const Shape& s, const std::vector<Vec2>& pts, Color from, Color to,
                     Vec2* center, std::vector<Color>* colors) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto& p : pts) {
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    Vec2 mid{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
    if (s.kind == ShapeKind::Polygon) *center = mid;
    Vec2 c = *center;
    // The farthest point gets the full `to` colour; the tiny minimum avoids dividing by zero when
    // all points coincide.
    float maxD = 1e-6f;
    for (auto& p : pts) maxD = std::max(maxD, std::hypot(p.x - c.x, p.y - c.y));
    auto at = [&](Vec2 p) {
        switch (s.gradientDir) {
            case GradientDir::Vertical:
                return Mix(from, to, (p.y - minY) / std::max(maxY - minY, 1e-6f));
            case GradientDir::Horizontal:
                return Mix(from, to, (p.x - minX) / std::max(maxX - minX, 1e-6f));
            case GradientDir::Radial:
                return Mix(from, to, std::hypot(p.x - c.x, p.y - c.y) / maxD);
        }
        return from;
    };
    for (size_t i = 0; i < pts.size(); ++i) (*colors)[i] = at(pts[i]);
    return at(c);
}

}  // namespace

void Painter::DrawShape(const Shape& s, const Affine& m, float alpha, Vec2 boxXY, Vec2 boxSize) {
    // Both alphas are folded into each colour by withAlpha, which is why the drawing calls below
    // take none.
    float a = alpha * s.alpha;
    if (a <= 0) return;
    auto withAlpha = [&](Color c) { return c.WithAlpha(c.a * a); };

    if (s.kind == ShapeKind::Line) {
        Stroke(m, s.points, false, s.strokeWidth > 0 ? s.strokeWidth : 4, withAlpha(s.strokeColor));
        return;
    }

    ShapeOutline outline(s, boxXY, boxSize, PixelScale(m) * rasterScale_);
    Vec2 center;
    std::vector<Vec2> pts = outline.Points(0, &center);
    if (s.hasShadow && s.kind != ShapeKind::Polygon)
        DrawShadow(*this, m, outline, withAlpha(s.shadowColor));

    if (s.hasFill || s.hasGradient) {
        std::vector<Color> colors(pts.size(), withAlpha(s.fill));
        Color centerColor = withAlpha(s.fill);
        if (s.hasGradient)
            centerColor = GradientColors(s, pts, withAlpha(s.gradientFrom), withAlpha(s.gradientTo),
                                         &center, &colors);
        // Rectangles and ellipses fan from their centre, whose own vertex can carry the middle
        // colour of a radial gradient. Polygons may be concave, so they go through triangulation.
        if (s.kind != ShapeKind::Polygon && pts.size() >= 2) {
            size_t n = pts.size();
            Fan(m, center, centerColor, pts, colors,
                (s.kind == ShapeKind::Ellipse && outline.pie) ? n - 1 : n);
        } else {
            Polygon(m, pts, colors);
        }
    }
    // Drawn last, over the fill, and centred on the outline: half the width falls inside the shape
    // and half outside.
    if (s.strokeWidth > 0) Stroke(m, pts, true, s.strokeWidth, withAlpha(s.strokeColor));
}

// Right only for outlines whose points can all be reached from `center` in a straight line. With
// `segs` equal to the point count the last triangle wraps to the first point; a wedge passes one
// less and stays unwrapped.
void Painter::Fan(const Affine& m, Vec2 center, Color centerColor, const std::vector<Vec2>& pts,
                  const std::vector<Color>& colors, size_t segs) {
    Begin(0);
    uint32_t c = AddVertex(m.Apply(center), 0, 0, Rgba(centerColor, 1));
    uint32_t base = static_cast<uint32_t>(out_.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) AddVertex(m.Apply(pts[i]), 0, 0, Rgba(colors[i], 1));
    size_t n = pts.size();
    for (size_t i = 0; i < segs; ++i)
        Tri(c, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>((i + 1) % n));
}

Vec2 Painter::TextOrigin(const TextLayout& layout, Vec2 box, const TextStyle& st) {
    float w = layout.lines.empty() ? 0 : layout.lines[0].width;
    // Layout widths are unscaled, so the box is brought to their units first. A box 200 wide at
    // scale 2 has 100 available; a centred line of 60 then starts at (100 - 60) * 0.5 * 2 = 40.
    float avail = box.x / st.scale;
    float fx = st.align == AlignType::Left ? 0 : st.align == AlignType::Center ? 0.5f : 1.0f;
    float fy = st.valign == VertAlignType::Top      ? 0
               : st.valign == VertAlignType::Middle ? 0.5f
                                                    : 1.0f;
    return {(avail - w) * fx * st.scale, (box.y - layout.height * st.scale) * fy};
}

// `override` replaces the glyphs' own colours when not null, and an `outline` above zero draws the
// outline instead of the glyph itself.
void Painter::Glyphs(const TextLayout& layout, const Affine& m, float alpha, Vec2 box,
                     const TextStyle& st, const Color* override, float outline, bool baked) {
    float scale = st.scale;
    float ps = PixelScale(m) * rasterScale_ * scale;
    Vec2 origin = TextOrigin(layout, box, st);
    float fx = st.align == AlignType::Left ? 0 : st.align == AlignType::Center ? 0.5f : 1.0f;
    float avail = box.x / scale;
    // The quads are gathered first: of one colour, they may go in any order (each blends the
    // same colour over what is there), so those on the atlas page drawn last go first, and the
    // rest by page, and a text whose glyphs lie on two pages stays a few draws.
    struct Quad {
        eng::TextureId texture;
        float u0, v0, u1, v1;
        float x0, y0, x1, y1;
        uint32_t rgba;
    };
    std::vector<Quad> quads;
    for (const TextLine& line : layout.lines) {
        // Each line is aligned by its own width, so only the vertical part of TextOrigin is used
        // here.
        float lx = (avail - line.width) * fx * scale;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const LaidGlyph& g = layout.glyphs[i];
            const GlyphBitmap& bm = font_->Bitmap(g.cp, g.size * ps);
            if (!bm.valid) continue;
            // Converts bitmap pixels to local units, undoing the rounding of the bitmap size: a
            // glyph of size 20 drawn from a 32 pixel bitmap at scale 1 gets 0.625, so it keeps its
            // laid-out size.
            float k = g.size / static_cast<float>(bm.pixelSize) * scale;
            float penX = lx + g.x * scale, penY = origin.y + (line.y + line.baseline) * scale;
            uint32_t rgba = Rgba(override ? *override : g.color, alpha);
            auto at = [&](const GlyphBitmap& b, Vec2 offset) {
                float x0 = penX + static_cast<float>(b.left) * k + offset.x;
                float y0 = penY - static_cast<float>(b.top) * k + offset.y;
                quads.push_back({b.texture, b.u0, b.v0, b.u1, b.v1, x0, y0,
                                 x0 + static_cast<float>(b.width) * k,
                                 y0 + static_cast<float>(b.height) * k, rgba});
            };
            if (outline <= 0) {
                at(bm, {0, 0});
                continue;
            }
            // The outline's reach in the glyph's texels.
            const GlyphBitmap* ob =
                baked ? &font_->OutlineBitmap(g.cp, g.size * ps, outline / k) : nullptr;
            // Falls back to eight shifted copies when baking was not asked for or the font gives
            // no valid outline for this reach.
            if (ob && ob->valid) {
                at(*ob, {0, 0});
            } else {
                for (const auto& d : Font::kOutlineDirs) at(bm, Vec2{d[0], d[1]} * outline);
            }
        }
    }
    if (quads.empty()) return;
    // With mixed colours the order shows where glyphs overlap, so those quads stay in text order.
    bool oneColour = std::all_of(quads.begin(), quads.end(),
                                 [&](const Quad& q) { return q.rgba == quads[0].rgba; });
    if (oneColour) {
        // The page the output's last textured draw uses (plain draws join any page's).
        eng::TextureId last = 0;
        for (auto it = out_.commands.rbegin(); it != out_.commands.rend() && !last; ++it)
            last = it->texture;
        std::vector<eng::TextureId> order{last};
        for (const Quad& q : quads)
            if (std::find(order.begin(), order.end(), q.texture) == order.end())
                order.push_back(q.texture);
        // Stable, so glyphs on the same page keep their order in the text.
        std::stable_sort(quads.begin(), quads.end(), [&](const Quad& a, const Quad& b) {
            return std::find(order.begin(), order.end(), a.texture) <
                   std::find(order.begin(), order.end(), b.texture);
        });
    }
    for (const Quad& q : quads) {
        // Starts a new command only when the page changes, which is what the sorting above saves
        // on.
        Begin(q.texture);
        uint32_t a = AddVertex(m.Apply({q.x0, q.y0}), q.u0, q.v0, q.rgba);
        uint32_t b = AddVertex(m.Apply({q.x1, q.y0}), q.u1, q.v0, q.rgba);
        uint32_t c = AddVertex(m.Apply({q.x1, q.y1}), q.u1, q.v1, q.rgba);
        uint32_t d = AddVertex(m.Apply({q.x0, q.y1}), q.u0, q.v1, q.rgba);
        Tri(a, b, c);
        Tri(a, c, d);
    }
}

void Painter::DrawText(const TextLayout& layout, const Affine& m, float alpha, Vec2 box,
                       const TextStyle& st) {
    if (!font_ || !font_->loaded() || alpha <= 0) return;
    // The outline pass goes first so that the glyphs cover its inner part.
    if (st.strokeWidth > 0) {
        Color sc = st.strokeColor;
        // One baked quad per glyph is the eight shifted copies' picture where they are opaque;
        // see-through copies darken where they overlap, so those are drawn as eight.
        bool baked = (Rgba(sc, alpha) >> 24) == 255;
        Glyphs(layout, m, alpha, box, st, &sc, st.strokeWidth, baked);
    }
    Glyphs(layout, m, alpha, box, st, nullptr, 0, false);
}

}  // namespace ui::detail
