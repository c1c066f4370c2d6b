// Values echoed in messages: cut by characters, never inside one, and only the long runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/clip.h"

namespace {

std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(ClipLongValues, CutsEndlessValuesByCharacterAndKeepsTheWordsAround) {
    struct Case {
        std::string text, want;
    } cases[] = {
        {"--lang expects zh or en", "--lang expects zh or en"},
        {"got " + Repeat("a", 200) + " here", "got " + Repeat("a", 200) + " here"},
        {"got " + Repeat("a", 201) + " here", "got " + Repeat("a", 200) + "… here"},
        // Three bytes a character: the cut falls after the 200th, never inside one.
        {"name " + Repeat("张", 300), "name " + Repeat("张", 200) + "…"},
        {Repeat("b", 500) + "\n" + Repeat("c", 10), Repeat("b", 200) + "…\n" + Repeat("c", 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::ClipLongValues(c.text), c.want) << c.text.size();
}

}  // namespace
