// Rich-text markup: [color=#RRGGBB]…[/color], [size=N]…[/size], nesting allowed, "[[" for a
// literal "[". Anything else in brackets (unknown tags, bad values, a closing tag that does
// not match the innermost open one) is kept as text; a tag left open runs to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uikit/types.h"

namespace ui {

// A stretch of text in one colour and size.
struct TextRun {
    std::string text;  // UTF-8
    Color color;
    float size = 0;
    bool operator==(const TextRun&) const = default;
};

// Splits markup into runs; text outside any tag takes the base colour and size. Neighbouring
// runs with the same look are merged; empty runs are dropped.
std::vector<TextRun> ParseMarkup(std::string_view markup, Color baseColor, float baseSize);
// Makes plain text safe to put inside markup: it shows exactly as given.
std::string EscapeMarkup(std::string_view plain);
// The text markup shows, without its tags.
std::string StripMarkup(std::string_view markup);

}  // namespace ui
