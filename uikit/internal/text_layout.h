// Lays runs of text out into lines of positioned glyphs (design units).
#pragma once

#include <cstdint>
#include <vector>

#include "uikit/markup.h"

namespace ui::detail {

class Font;

struct LaidGlyph {
    uint32_t cp;
    float x;     // pen position from the line's start
    float size;  // font size
    Color color;
    int index;  // code point index in the source text (for carets)
};

struct TextLine {
    float y = 0;         // top of the line
    float baseline = 0;  // from the line's top
    float height = 0;
    float width = 0;
    size_t first = 0, count = 0;  // glyph range
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0, height = 0;
    // x of the caret before code point `index` on the first line (single-line inputs).
    float CaretX(int index) const;
};

struct LayoutOptions {
    float maxWidth = -1;  // <0: no wrapping
    float letterSpacing = 0;
    float lineSpacing = 8;
    float baseSize = 40;  // line height of empty lines
};

TextLayout LayoutText(Font* font, const std::vector<TextRun>& runs, const LayoutOptions& opt);

}  // namespace ui::detail
