#include "uikit/internal/text_layout.h"

#include <algorithm>

#include "uikit/internal/font.h"
#include "uikit/internal/utf8.h"

namespace ui::detail {
namespace {

float AdvanceOf(Font* f, uint32_t cp) {
    return f ? f->Advance(cp) : (cp < 0x2E80 ? 0.5f : 1.0f);
}

// Latin letters and digits keep together; CJK and punctuation may break anywhere.
bool IsWordChar(uint32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
           (cp >= 0xC0 && cp < 0x2E80 && cp != 0x3000);
}

}  // namespace

float TextLayout::CaretX(int index) const {
    if (lines.empty()) return 0;
    const TextLine& l = lines[0];
    for (size_t i = l.first; i < l.first + l.count; ++i)
        if (glyphs[i].index >= index) return glyphs[i].x;
    return l.width;
}

TextLayout LayoutText(Font* font, const std::vector<TextRun>& runs, const LayoutOptions& opt) {
    TextLayout out;
    float asc = font ? font->ascender() : 0.8f;
    float lh = font ? font->lineHeight() : 1.25f;
    float baseSize = opt.baseSize;

    TextLine line;
    float pen = 0;
    size_t lastBreak = SIZE_MAX;  // glyph index after which a wrap may happen (a space)
    int cpIndex = 0;

    auto finish = [&](size_t end) {
        line.count = end - line.first;
        float maxSize = 0, w = 0;
        for (size_t i = line.first; i < end; ++i) {
            const LaidGlyph& g = out.glyphs[i];
            maxSize = std::max(maxSize, g.size);
            if (g.cp != ' ') w = std::max(w, g.x + AdvanceOf(font, g.cp) * g.size);
        }
        if (maxSize == 0) maxSize = baseSize;
        line.width = w;
        line.height = maxSize * lh;
        line.baseline = maxSize * (asc + (lh - 1.0f) * 0.5f);
        out.lines.push_back(line);
    };

    for (const TextRun& run : runs) {
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = NextCodePoint(run.text, i);
            int idx = cpIndex++;
            if (cp == '\r') continue;
            if (cp == '\n') {
                finish(out.glyphs.size());
                line = TextLine{};
                line.first = out.glyphs.size();
                pen = 0;
                lastBreak = SIZE_MAX;
                continue;
            }
            float adv = AdvanceOf(font, cp) * run.size;
            if (opt.maxWidth >= 0 && pen + adv > opt.maxWidth && out.glyphs.size() > line.first &&
                cp != ' ') {
                // Wrap: at the last space when this glyph is inside a word, else right here.
                size_t cut = out.glyphs.size();
                if (IsWordChar(cp) && lastBreak != SIZE_MAX && lastBreak > line.first)
                    cut = lastBreak;
                finish(cut);
                line = TextLine{};
                line.first = cut;
                float shift = cut < out.glyphs.size() ? out.glyphs[cut].x : 0;
                for (size_t k = cut; k < out.glyphs.size(); ++k) out.glyphs[k].x -= shift;
                pen -= shift;
                lastBreak = SIZE_MAX;
            }
            out.glyphs.push_back({cp, pen, run.size, run.color, idx});
            pen += adv + opt.letterSpacing;
            if (cp == ' ' || !IsWordChar(cp)) lastBreak = out.glyphs.size();
        }
    }
    finish(out.glyphs.size());

    float y = 0;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        out.lines[i].y = y;
        y += out.lines[i].height + (i + 1 < out.lines.size() ? opt.lineSpacing : 0);
        out.width = std::max(out.width, out.lines[i].width);
    }
    out.height = y;
    return out;
}

}  // namespace ui::detail
