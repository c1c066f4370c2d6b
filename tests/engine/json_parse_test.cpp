// JSON texts are parsed without exceptions: a fault is a value with the parser's own words
// and the place it stopped, the same the throwing parser gave, for every kind of fault.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/json_parse.h"

namespace {

TEST(JsonParse, AFaultIsTheParsersOwnMessageAndWhereItStopped) {
    struct Case {
        const char* text;
        const char* says;  // null: the text is JSON
        size_t byte;
    } cases[] = {
        {R"({"a": [1, 2], "b": null})", nullptr, 0},
        {"{\n  \"a\": \"A\",\n  \"b\" \"B\"\n}",
         "[json.exception.parse_error.101] parse error at line 3, column 9: syntax error while "
         "parsing object separator - unexpected string literal; expected ':'",
         23},
        {"[1, 2", "syntax error while parsing array - unexpected end of input; expected ']'", 6},
        {"", "unexpected end of input; expected '[', '{', or a literal", 1},
        {"{} x", "invalid literal; last read: '{} x'; expected end of input", 4},
        {"{\"a\": \"\xff\"}", "invalid string: ill-formed UTF-8 byte", 8},
        // Not a parse error but a number out of range: reported the same way.
        {R"({"a": 1e999})", "[json.exception.out_of_range.406] number overflow parsing '1e999'",
         11},
    };
    for (const Case& c : cases) {
        eng::JsonParse p = eng::ParseJson(c.text);
        if (!c.says) {
            EXPECT_TRUE(p.ok()) << c.text << ": " << p.error;
            EXPECT_TRUE(p.value.is_object()) << c.text;
            continue;
        }
        EXPECT_FALSE(p.ok()) << c.text;
        EXPECT_TRUE(p.value.is_discarded()) << c.text;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.text << ": " << p.error;
        EXPECT_EQ(p.byte, c.byte) << c.text;
    }
}

// The tree is the one the library's own parser builds, for every shape a file may have.
TEST(JsonParse, BuildsTheSameTreeAsTheLibrarysParser) {
    const char* texts[] = {
        "null",
        "-12",
        "18446744073709551615",
        "2.5e-3",
        R"("\u5f20\u4f1f")",
        "[]",
        "{}",
        R"([1, [2, {"a": [3, []]}], {"b": {"c": null, "d": [true, false]}}])",
        R"({"z": 1, "a": {"y": [{}, {"x": "s"}]}, "m": -0.0})",
        // A key given twice keeps its last value.
        R"({"a": 1, "b": [1], "a": {"c": 2}})",
    };
    for (const char* text : texts) {
        eng::JsonParse p = eng::ParseJson(text);
        ASSERT_TRUE(p.ok()) << text << ": " << p.error;
        EXPECT_EQ(p.value, nlohmann::json::parse(text)) << text;
        EXPECT_EQ(p.value.dump(), nlohmann::json::parse(text).dump()) << text;
    }
}

}  // namespace
