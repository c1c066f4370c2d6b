#include "uikit/internal/text_layout.h"

#include <algorithm>
#include <iterator>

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

// Closing punctuation never starts a line; opening brackets never end one.
constexpr uint32_t kNoLineStart[] = {
    ',',    '.',    '!',    '?',    ';',    ':',    ')',    ']',    0x3001, 0x3002, 0xFF0C, 0xFF0E,
    0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09, 0x300B, 0x300D, 0x300F, 0x3011, 0x201D, 0x2019, 0x2026};
constexpr uint32_t kNoLineEnd[] = {'(', 0xFF08, 0x300A, 0x300C, 0x300E, 0x3010, 0x201C, 0x2018};

template <size_t N>
bool OneOf(const uint32_t (&set)[N], uint32_t cp) {
    return std::find(std::begin(set), std::end(set), cp) != std::end(set);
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
    size_t lastBreak = SIZE_MAX;  // glyph index a wrap may move down (after a space, CJK)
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
            // A wrap may leave this glyph still too wide for what moved down with it: wrap
            // again, each time with fewer glyphs on the line.
            while (opt.maxWidth >= 0 && pen + adv > opt.maxWidth &&
                   out.glyphs.size() > line.first && cp != ' ') {
                // At the last break when this glyph is inside a word, else right here;
                // closing punctuation takes the glyph before it along to the new line.
                size_t cut = out.glyphs.size();
                // Punctuation closing a Latin word ("fight!") goes down with the whole word.
                bool inWord = IsWordChar(cp) || (OneOf(kNoLineStart, cp) && cut > line.first &&
                                                 IsWordChar(out.glyphs[cut - 1].cp));
                if (inWord && lastBreak != SIZE_MAX && lastBreak > line.first)
                    cut = lastBreak;
                else if (OneOf(kNoLineStart, cp) && cut - 1 > line.first)
                    cut -= 1;
                if (cut - 1 > line.first && OneOf(kNoLineEnd, out.glyphs[cut - 1].cp)) cut -= 1;
                finish(cut);
                line = TextLine{};
                line.first = cut;
                // Whatever moves down starts the new line at x = 0, and so does this glyph.
                float shift = cut < out.glyphs.size() ? out.glyphs[cut].x : pen;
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
