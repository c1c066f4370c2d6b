/*
 * Draws flat rectangles, lines and dot-matrix text by appending coloured triangles to the engine's
 * 2D draw list. Each shape ends up as quads of four vertices and six indices; text is one small
 * square for every lit dot of a built-in font. A painter notes where the index list stands when it
 * is made, and its destructor adds one command for all that came after. It must therefore be
 * destroyed before the list is used, and two painters on one list must not overlap in time.
 */
#include "adsdk/sim/draw2d.h"

#include <cmath>

namespace ads::sim {

namespace {

// 5x7 glyphs, one byte per row, bit 4 the left-most dot.
struct Glyph {
    char c;
    uint8_t rows[7];
};

constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {':', {0, 12, 12, 0, 12, 12, 0}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'/', {1, 2, 2, 4, 8, 8, 16}},
};

const Glyph* Find(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

Painter::Painter(eng::DrawList2D& list)
    : list_(list), firstIndex_(static_cast<uint32_t>(list.indices.size())) {}

Painter::~Painter() {
    uint32_t count = static_cast<uint32_t>(list_.indices.size()) - firstIndex_;
    if (count == 0) return;
    eng::DrawCmd2D cmd;
    cmd.indexOffset = firstIndex_;
    cmd.indexCount = count;
    list_.commands.push_back(cmd);
}

void Painter::Quad(const float (&xy)[8], uint32_t rgba) {
    // Indices count from the vertices already there: with four in the list, the new quad is 4, 5,
    // 6 and 4, 6, 7.
    auto base = static_cast<uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; ++i) list_.vertices.push_back({xy[2 * i], xy[2 * i + 1], 0, 0, rgba});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
}

void Painter::Fill(const Rect& r, uint32_t rgba) {
    Quad({r.x0, r.y0, r.x1, r.y0, r.x1, r.y1, r.x0, r.y1}, rgba);
}

void Painter::Line(float ax, float ay, float bx, float by, float t, uint32_t rgba) {
    float dx = bx - ax, dy = by - ay;
    float len = std::sqrt(dx * dx + dy * dy);
    // A zero-length line has no direction, and the step below would divide by zero.
    if (len <= 0) return;
    // Half the thickness, at right angles to the line: from (0,0) to (10,0) with t 2 this is
    // (0,1), so the quad spans y from -1 to 1.
    float nx = -dy / len * t * 0.5f, ny = dx / len * t * 0.5f;
    Quad({ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny}, rgba);
}

float Painter::TextWidth(std::string_view text, float pixel) {
    // Each character takes six pixels, five dots and a gap, less the last gap: two characters at
    // pixel 2 give (12 - 1) * 2 = 22.
    return text.empty() ? 0 : (static_cast<float>(text.size()) * 6 - 1) * pixel;
}

void Painter::Text(float x, float y, float pixel, std::string_view text, uint32_t rgba) {
    for (char c : text) {
        if (const Glyph* g = Find(c)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (16 >> col)) {
                        float px = x + static_cast<float>(col) * pixel;
                        float py = y + static_cast<float>(row) * pixel;
                        Fill({px, py, px + pixel, py + pixel}, rgba);
                    }
        }
        // The step is taken for characters without a glyph too, such as a space, which keeps the
        // text as wide as TextWidth says.
        x += 6 * pixel;
    }
}

}  // namespace ads::sim
