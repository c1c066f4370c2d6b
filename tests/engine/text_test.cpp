// Text built from pieces reads exactly as the same pieces written to a stream with <<: the
// log lines, the bot's records and the replay's messages were written that way and must not
// change by a byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/text.h"

namespace {

// Each value gets a fresh ostringstream, so no flags or precision carry over and the stream's
// default of six significant digits applies. ExpectAsStreamed sets that text beside eng::Str for
// one piece at a time, while the later tests compare joined text and file writes with literal
// results.
template <class T>
std::string Streamed(const T& v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

template <class T>
void ExpectAsStreamed(const T& v) {
    EXPECT_EQ(eng::Str(v), Streamed(v)) << "piece " << Streamed(v);
}

enum Small : uint8_t { kSmall = 'e' };
// With no fixed type and a negative enumerator, this promotes to a signed integer, so it prints as
// 7 or -300, unlike Small.
enum Plain { kPlain = 7, kNegative = -300 };

TEST(Text, NumbersReadAsAStreamWritesThem) {
    // The values straddle the stream's switches of notation: 123456.0 stays plain but 1234567.0
    // becomes 1.23457e+06, and 1e-4 prints 0.0001 but 1e-5 prints 1e-05. Negative zero must keep
    // its sign.
    for (double d : {0.0, -0.0, 1.0, -1.5, 0.1, 1.0 / 3.0, 123456.0, 1234567.0, 1e-5, 1e-4,
                     9.9999949, 99999.95, 1e300, -2.5e-300, 5e-324,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::nan("")})
        ExpectAsStreamed(d);
    for (float f : {0.1f, 0.5f, 1e-7f, 16.666667f, 3.4e38f, -123.456f, 1.0f / 60.0f})
        ExpectAsStreamed(f);
    ExpectAsStreamed(0.1L);
    for (long long i : {0LL, -1LL, 42LL, std::numeric_limits<long long>::min(),
                        std::numeric_limits<long long>::max()})
        ExpectAsStreamed(i);
    ExpectAsStreamed(std::numeric_limits<uint64_t>::max());
    ExpectAsStreamed(std::numeric_limits<int>::min());
    ExpectAsStreamed(static_cast<short>(-300));
    // Too large for int: a path through a 32-bit int would print -294967296.
    ExpectAsStreamed(static_cast<unsigned>(4000000000u));
}

TEST(Text, CharactersTruthsAndEnumsReadAsAStreamWritesThem) {
    ExpectAsStreamed('x');
    ExpectAsStreamed(static_cast<unsigned char>('A'));  // the character, not 65
    ExpectAsStreamed(static_cast<signed char>('b'));
    ExpectAsStreamed(true);
    ExpectAsStreamed(false);
    ExpectAsStreamed(kPlain);
    ExpectAsStreamed(kNegative);
    ExpectAsStreamed(kSmall);  // a character, as its underlying type
}

TEST(Text, PiecesJoinInOrderAndANullStringIsNothing) {
    // A stream may not be given a null char pointer, so this case is checked against a literal and
    // not through ExpectAsStreamed.
    const char* none = nullptr;
    std::string s = "str";
    std::string_view v = "view";
    // Only three of the eight bytes are text; the piece must end at the terminator.
    char buffer[8] = "buf";
    EXPECT_EQ(eng::Str("a", none, "b"), "ab");
    EXPECT_EQ(eng::Str(s, '|', v, '|', buffer, '|', 3, ' ', 0.25f, ' ', -7LL, ' ', true),
              "str|view|buf|3 0.25 -7 1");
    EXPECT_EQ(eng::Str(), "");
    std::string grown = "[";
    eng::AppendText(grown, 12);
    eng::AppendText(grown, "]");
    EXPECT_EQ(grown, "[12]");
}

TEST(Text, WriteTextWritesEveryByteOrSaysItCouldNot) {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("text_test_" + std::to_string(::getpid()));
    std::string line = std::string(100000, 'z') + "\n";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(eng::WriteText(f, line));
        // An empty write counts as success and adds nothing, which the size check below confirms.
        EXPECT_TRUE(eng::WriteText(f, ""));
        std::fclose(f);
    }
    EXPECT_EQ(std::filesystem::file_size(path), line.size());
    std::filesystem::remove(path);

    // This Linux device opens normally but refuses writes for lack of space. The long line exceeds
    // a usual stdio buffer, so the failure can't hide there until fclose.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(eng::WriteText(full, line));
    std::fclose(full);
}

}  // namespace
