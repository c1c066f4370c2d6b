/*
 * Checks the generator's output at two levels: the bytes of an encoded WAV, and the files a whole
 * command-line run leaves behind. The encoder test reads header fields and samples back at fixed
 * offsets of a 44-byte header. The run tests give each test its own output directory, which the
 * fixture names but does not create, and look at exit codes, error text and the files found there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "sfxgen/cli.h"
#include "sfxgen/wav_writer.h"

namespace sfxgen {
namespace {

// Reads a little-endian number on a host of any byte order; at + bytes must not pass the end of b.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// The index counts interleaved samples, so frame f has its left sample at 2f and its right at 2f +
// 1. The cast restores the sign: 0xE000 reads as -8192.
std::int16_t SampleAt(const std::vector<std::uint8_t>& wav, std::size_t index) {
    return static_cast<std::int16_t>(Le(wav, 44 + 2 * index, 2));
}

TEST(Wav, HeaderDescribesStereo16BitAndSamplesAreInterleavedAndClamped) {
    StereoBuffer b(3);
    b.left = {0.5f, -1.5f, 1.0f};
    b.right = {-0.25f, 2.0f, 0.0f};
    const std::vector<std::uint8_t> wav = EncodeWav(b);
    ASSERT_EQ(wav.size(), 44u + 3 * 4);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(wav.data()), 4), "RIFF");
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(Le(wav, 22, 2), 2u);          // channels
    EXPECT_EQ(Le(wav, 24, 4), 44100u);      // sample rate
    EXPECT_EQ(Le(wav, 28, 4), 44100u * 4);  // byte rate
    EXPECT_EQ(Le(wav, 34, 2), 16u);         // bits
    EXPECT_EQ(Le(wav, 40, 4), 3u * 4);      // data bytes
    // Left and right alternate. Values are clamped to -1..1, scaled by 32767 and rounded: 0.5
    // gives 16383.5, stored as 16384, and -1.5 gives -32767.
    const std::int16_t expected[] = {16384, -8192, -32767, 32767, 32767, 0};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(SampleAt(wav, i), expected[i]) << "sample " << i;
}

class SfxgenRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sfxgen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left, and leaves the directory absent so that a test
        // can tell whether the run created it.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    int Run(std::vector<std::string_view> args) {
        // The arguments are views, so the path text lives in a member that outlasts the call.
        args.insert(args.begin(), dirString_ = dir_.string());
        return RunSfxgen(args, err_);
    }
    std::filesystem::path dir_;
    std::string dirString_;
    std::ostringstream err_;
};

TEST_F(SfxgenRun, WritesTheNamedClipsWhereTheGameLoadsThem) {
    ASSERT_EQ(Run({"--only", "battle", "--only", "Button"}), 0) << err_.str();
    for (const char* rel : {"Audio/battle.wav", "UI/Button.wav"}) {
        const auto path = dir_ / rel;
        ASSERT_TRUE(std::filesystem::exists(path)) << rel;
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(bytes.size(), 44u) << rel;
        // The data size in the header must match the bytes that follow it, which a truncated file
        // would fail.
        EXPECT_EQ(Le(bytes, 40, 4), bytes.size() - 44) << rel;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Audio/music_home.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Audio/battle.wav.tmp"));
}

TEST_F(SfxgenRun, RejectsBadArgumentsWithUsage) {
    EXPECT_EQ(Run({"--only", "nope"}), 2);
    EXPECT_NE(err_.str().find("music_home"), std::string::npos) << "usage lists the clips";
    EXPECT_EQ(Run({"--only"}), 2);
    // Called directly because Run would put the directory in front.
    EXPECT_EQ(RunSfxgen(std::vector<std::string_view>{}, err_), 2);
    // None of the refused runs got as far as creating the output directory.
    EXPECT_FALSE(std::filesystem::exists(dir_));
}

}  // namespace
}  // namespace sfxgen
