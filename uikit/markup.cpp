/*
 * Turns bracket markup into styled runs in one pass from left to right. A stack holds the open
 * tags, and each piece of text takes its look from the base values overlaid with that stack.
 * Whatever fails to parse as a tag falls back to a literal bracket, so malformed input still
 * yields text and never an error. Stripping reuses the same parser and so agrees with it on what
 * counts as a tag.
 */
#include "uikit/markup.h"

#include <cctype>

namespace ui {
namespace {

enum class TagKind { Color, Size };

// An open tag; only the field that matches kind is meaningful.
struct Open {
    TagKind kind;
    Color color;
    float size;
};

bool ParseHexColor(std::string_view v, Color* out) {
    if (v.size() != 7 || v[0] != '#') return false;
    // The cast matters: isxdigit is undefined for negative char values, which UTF-8 bytes can be.
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    return Color::Parse(std::string(v), out);
}

bool ParseSize(std::string_view v, float* out) {
    // Four digits at most keep n at 9999 or below, so the sum cannot overflow. Sizes are then
    // clamped: "2" gives 4 and "999" gives 400, while "0" and "12px" are refused.
    if (v.empty() || v.size() > 4) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n <= 0) return false;
    *out = static_cast<float>(n < 4 ? 4 : n > 400 ? 400 : n);
    return true;
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view s, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    std::vector<Open> stack;
    auto look = [&](Color* c, float* sz) {
        *c = baseColor;
        *sz = baseSize;
        // Goes from the outermost tag to the innermost, so the inner one wins; colour and size are
        // overlaid independently.
        for (auto& o : stack) (o.kind == TagKind::Color ? void(*c = o.color) : void(*sz = o.size));
    };
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        Color c;
        float sz;
        look(&c, &sz);
        // Merging also joins the pieces left by a refused bracket: "a[b" is emitted as "a", "["
        // and "b" but ends as one run.
        if (!runs.empty() && runs.back().color == c && runs.back().size == sz) {
            runs.back().text += text;
        } else {
            runs.push_back({std::string(text), c, sz});
        }
    };

    size_t i = 0;
    while (i < s.size()) {
        size_t open = s.find('[', i);
        if (open == std::string_view::npos) {
            emit(s.substr(i));
            break;
        }
        emit(s.substr(i, open - i));
        if (open + 1 < s.size() && s[open + 1] == '[') {
            emit("[");
            i = open + 2;
            continue;
        }
        // Stopping at another "[" keeps a stray bracket from swallowing a real tag: in "[a
        // [size=20]" the first bracket becomes text and the size tag still works.
        size_t close = s.find_first_of("[]", open + 1);
        if (close == std::string_view::npos || s[close] == '[') {
            emit("[");
            i = open + 1;
            continue;
        }
        std::string_view tag = s.substr(open + 1, close - open - 1);
        bool ok = false;
        if (tag.rfind("color=", 0) == 0) {
            Color c;
            if (ParseHexColor(tag.substr(6), &c))
                stack.push_back({TagKind::Color, c, 0}), ok = true;
        } else if (tag.rfind("size=", 0) == 0) {
            float sz;
            if (ParseSize(tag.substr(5), &sz)) stack.push_back({TagKind::Size, {}, sz}), ok = true;
        } else if (tag == "/color" || tag == "/size") {
            TagKind k = tag == "/color" ? TagKind::Color : TagKind::Size;
            // Only the innermost tag can close: after "[color=#FF0000][size=20]", a "[/color]"
            // stays text.
            if (!stack.empty() && stack.back().kind == k) stack.pop_back(), ok = true;
        }
        if (ok) {
            i = close + 1;
        } else {
            // Not a tag we know: the bracket is text, and scanning goes on after it.
            emit("[");
            i = open + 1;
        }
    }
    return runs;
}

std::string EscapeMarkup(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        out += c;
        // A lone "]" already reads as text, so only the opening bracket is doubled.
        if (c == '[') out += '[';
    }
    return out;
}

std::string StripMarkup(std::string_view markup) {
    std::string out;
    // Colour and size are arbitrary here, since only the text of the runs is used.
    for (auto& r : ParseMarkup(markup, Color{}, 1)) out += r.text;
    return out;
}

}  // namespace ui
