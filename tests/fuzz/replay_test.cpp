// Replays every kept fuzz input (seeds and inputs that once crashed) through its target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;
using Target = int (*)(const uint8_t*, size_t);

// The name serves twice: it is the target's folder under the corpus and the suffix of its test
// name, so it must be a valid test name and match the folder exactly.
struct Case {
    const char* name;
    Target target;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FuzzReplay : public ::testing::TestWithParam<Case> {};

TEST_P(FuzzReplay, EveryKeptInputRunsClean) {
    fs::path dir = fs::path(TUOLUO_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().name;
    // Checked first because iterating over a folder that does not exist throws.
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(GetParam().target(bytes.data(), bytes.size()), 0);
        ++count;
    }
    // An empty folder would otherwise pass without having run anything.
    EXPECT_GT(count, 0);
}

std::vector<Case> Targets() {
    return {{"PrefabLoader", fuzz::PrefabLoader},
            {"ReplayFile", fuzz::ReplayFile},
            {"ConfigTables", fuzz::ConfigTables},
            {"UiPackage", fuzz::UiPackage},
            {"Markup", fuzz::Markup}};
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
