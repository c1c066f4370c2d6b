// The music as shipped: the synthesized loops encoded to Ogg Vorbis at build time. Decoded
// again, each must hold the whole loop, sample for sample in length, restart without a click
// and stay close to what was synthesized.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Pcm {
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    std::vector<float> Channel(int c) const {
        std::vector<float> out(frames());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        return out;
    }
};

uint32_t Le(const char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

// 16-bit PCM WAV, any chunk order.
::testing::AssertionResult ReadWav(const std::filesystem::path& path, Pcm* out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0)
        return ::testing::AssertionFailure() << path << " is not a WAV file";
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = Le(&b[at + 4], 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            out->channels = static_cast<int>(Le(&b[at + 10], 2));
            if (Le(&b[at + 22], 2) != 16) return ::testing::AssertionFailure() << "not 16-bit";
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            size = std::min<uint32_t>(size, static_cast<uint32_t>(b.size() - at - 8));
            out->samples.resize(size / 2);
            std::memcpy(out->samples.data(), &b[at + 8], out->samples.size() * 2);
            return ::testing::AssertionSuccess();
        }
        at += 8 + size + (size & 1);
    }
    return ::testing::AssertionFailure() << path << " has no data";
}

float MaxStep(const std::vector<float>& x, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
    return m;
}

class ShippedMusic : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tuoluo-music-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_P(ShippedMusic, DecodesToTheWholeLoopRestartingCleanlyAndCloseToTheSynthesis) {
    const std::string rel = std::string("Audio/") + GetParam();
    const auto ogg = std::filesystem::path(TUOLUO_ASSETS_DIR) / (rel + ".ogg");
    ASSERT_TRUE(std::filesystem::exists(ogg)) << "not built: " << ogg;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(TUOLUO_ASSETS_DIR) / (rel + ".wav")))
        << "music ships once, compressed";
    const auto decoded = dir_ / "decoded.wav";
    const std::string cmd = std::string(TUOLUO_OGGDEC) + " --quiet -o '" + decoded.string() +
                            "' '" + ogg.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    Pcm source, dec;
    ASSERT_TRUE(ReadWav(std::filesystem::path(TUOLUO_SYNTH_DIR) / (rel + ".wav"), &source));
    ASSERT_TRUE(ReadWav(decoded, &dec));
    ASSERT_EQ(dec.channels, source.channels);
    // A loop that came back longer or shorter would drift against its bars on every repeat.
    ASSERT_EQ(dec.frames(), source.frames());

    for (int c = 0; c < dec.channels; ++c) {
        const std::vector<float> x = dec.Channel(c);
        const size_t n = x.size(), near = 256;
        const float seam = std::abs(x.front() - x.back());
        EXPECT_LE(seam, std::max(MaxStep(x, 0, near), MaxStep(x, n - near, n)))
            << "channel " << c << " clicks where the loop restarts";
    }
    // Lossy, but close: any shift of the samples (decoder delay) or a wrong channel order
    // would take this far below. Measured 26-31 dB at the chosen quality.
    double signal = 0, noise = 0;
    for (size_t i = 0; i < source.samples.size(); ++i) {
        double s = source.samples[i], d = dec.samples[i];
        signal += s * s;
        noise += (s - d) * (s - d);
    }
    ASSERT_GT(noise, 0);
    EXPECT_GT(10 * std::log10(signal / noise), 22.0);
}

INSTANTIATE_TEST_SUITE_P(Loops, ShippedMusic, ::testing::Values("music_home", "music_battle"));

}  // namespace
