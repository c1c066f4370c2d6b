/*
 * Checks markup parsing by comparing whole run lists. Each case parses a string with base colour
 * kBase and size 40, and expects runs of text, colour and size in order. The second test sends
 * text the other way: escaped, wrapped in a tag, and parsed back to the same characters.
 */
#include <gtest/gtest.h>

#include "uikit/markup.h"

namespace ui {
// Lives in namespace ui so that gtest finds it by argument lookup and prints readable runs on a
// mismatch. std::dec is restored before the size, which would otherwise print in hex.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" #" << std::hex << r.color.ToRGBA8() << std::dec << " " << r.size
        << "}";
}
}  // namespace ui

namespace {

using ui::Color;
using ui::TextRun;

const Color kBase = Color::Hex(0x263238);
const Color kRed = Color::Hex(0xFF0000);
const Color kGreen = Color::Hex(0x00FF00);

struct Case {
    const char* markup;
    std::vector<TextRun> runs;
};

TEST(Markup, ParsesTagsAndShowsMalformedOnesAsText) {
    const Case cases[] = {
        {"plain", {{"plain", kBase, 40}}},
        {"[color=#FF0000]red[/color] rest", {{"red", kRed, 40}, {" rest", kBase, 40}}},
        {"a[size=80]big[/size]", {{"a", kBase, 40}, {"big", kBase, 80}}},
        {"[size=80][color=#FF0000] 5 [/color][/size]人", {{" 5 ", kRed, 80}, {"人", kBase, 40}}},
        {"[color=#FF0000]r[color=#00FF00]g[/color]r[/color]",
         {{"r", kRed, 40}, {"g", kGreen, 40}, {"r", kRed, 40}}},
        // An open tag runs to the end.
        {"[color=#FF0000]open", {{"open", kRed, 40}}},
        // Malformed or unknown: kept as typed.
        {"[color=red]x[/color]", {{"[color=red]x[/color]", kBase, 40}}},
        {"[color=#12345]x", {{"[color=#12345]x", kBase, 40}}},
        {"[size=abc]x", {{"[size=abc]x", kBase, 40}}},
        {"[b]bold[/b]", {{"[b]bold[/b]", kBase, 40}}},
        {"[/color]x", {{"[/color]x", kBase, 40}}},
        {"[size=50]a[/color]b", {{"a[/color]b", kBase, 50}}},
        {"[color=#FF0000", {{"[color=#FF0000", kBase, 40}}},
        {"a[[b", {{"a[b", kBase, 40}}},
        {"[[color=#FF0000]x", {{"[color=#FF0000]x", kBase, 40}}},
        {"x[", {{"x[", kBase, 40}}},
        {"[size=99999]x", {{"[size=99999]x", kBase, 40}}},
        {"[size=1000]x", {{"x", kBase, 400}}},  // clamped
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::ParseMarkup(c.markup, kBase, 40), c.runs) << c.markup;
}

TEST(Markup, EscapedTextShowsExactlyAsTyped) {
    const char* names[] = {"[color=#FF0000]hack", "a[[b]", "[/size][/color]",
                           "普通[名字]",          "[[[",   "]"};
    for (const char* n : names) {
        // The green wrapper exposes leaks: if "[/size][/color]" inside the name acted as a tag,
        // the text would split or lose its colour. One green run proves it stayed plain.
        std::string markup = "[color=#00FF00]" + ui::EscapeMarkup(n) + "[/color]";
        auto runs = ui::ParseMarkup(markup, kBase, 40);
        // Fatal, because the next lines index runs[0].
        ASSERT_EQ(runs.size(), 1u) << n;
        EXPECT_EQ(runs[0].text, n);
        EXPECT_EQ(runs[0].color, kGreen) << n;
    }
    // Stripping removes the tags but keeps the spaces inside them.
    EXPECT_EQ(ui::StripMarkup("[size=80]根据[color=#FF0000] 3 [/color][/size]人"), "根据 3 人");
}

}  // namespace
