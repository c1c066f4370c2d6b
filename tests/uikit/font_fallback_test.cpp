// A second font fills in what the first lacks: a page ships a subset and adds the whole font
// when a text needs a character outside it.
#include <gtest/gtest.h>

#include "uikit/internal/font.h"

namespace {

using ui::detail::Font;

TEST(FontFallback, CharactersMissingBeforeAppearOnceTheFallbackArrives) {
    std::string full = Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(full.empty()) << "no CJK font found through fontconfig";
    Font font("", nullptr);  // nothing shipped yet
    EXPECT_FALSE(font.Bitmap(U'你', 40).valid);
    EXPECT_TRUE(font.missedGlyphs());

    ASSERT_TRUE(font.AddFallback(full));
    EXPECT_FALSE(font.missedGlyphs());
    EXPECT_TRUE(font.Bitmap(U'你', 40).valid) << "a glyph cached as missing is looked up again";
    EXPECT_NEAR(font.Advance(U'你'), 1.0f, 0.05f);
    EXPECT_FALSE(font.missedGlyphs());

    font.Bitmap(0x10FFFD, 40);  // in no font at all
    EXPECT_TRUE(font.missedGlyphs());
    EXPECT_FALSE(font.AddFallback(full)) << "one fallback only";
}

TEST(FontFallback, AnUnreadableFallbackChangesNothing) {
    std::string full = Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(full.empty());
    Font font(full, nullptr);
    EXPECT_FALSE(font.AddFallback("/nonexistent/font.ttc"));
    EXPECT_TRUE(font.Bitmap(U'好', 40).valid);
    EXPECT_FALSE(font.missedGlyphs());
}

}  // namespace
