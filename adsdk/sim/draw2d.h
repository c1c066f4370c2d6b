// Flat shapes and a tiny built-in bitmap font, drawn into a DrawList2D with the white texture.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/render/render_device.h"

namespace ads::sim {

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, top-left origin, y downwards
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

class Painter {
public:
    explicit Painter(eng::DrawList2D& list);
    ~Painter();  // closes the list's one draw command
    void Fill(const Rect& r, uint32_t rgba);
    // A line of thickness t from a to b (used for the close cross).
    void Line(float ax, float ay, float bx, float by, float t, uint32_t rgba);
    // Upper-case letters, digits, space and ".:!-/" in a 5x7 font; `pixel` is one font dot.
    void Text(float x, float y, float pixel, std::string_view text, uint32_t rgba);
    static float TextWidth(std::string_view text, float pixel);

private:
    void Quad(const float (&xy)[8], uint32_t rgba);
    eng::DrawList2D& list_;
    uint32_t firstIndex_;
};

}  // namespace ads::sim
