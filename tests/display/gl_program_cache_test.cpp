// Shader programs: built when first drawn with, and kept on disk so the next start takes the
// linked programs instead of compiling; a binary the driver refuses is compiled again.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "display_fixture.h"

namespace {

using eng::Color;
using eng::Primitive;

class GlProgramCacheTest : public dt::DisplayTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tuoluo-programs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        dt::DisplayTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // A start: a sky and a box, two frames, the picture and what the programs cost.
    dt::Image Start(const char* shot, eng::GlRenderDevice::ProgramCounts* counts) {
        engine_.reset();
        Open(GetParam(), dir_.string());
        if (HasFatalFailure()) return {};
        MakeCamera({0, 0, -4}, Color::Hex(0x7FD3FF));
        eng::Obj box = Make("box", {0, 0, 0});
        box->transform().SetLocalEulerAngles({20, 30, 0});
        Mesh(box, Primitive::Box, Color::Hex(0x30E040));
        Frames(2);
        *counts = device().programCounts();
        return Shoot(shot);
    }
    std::vector<std::filesystem::path> Binaries() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(dir_ / "shader-cache", ec))
            if (e.path().extension() == ".bin") out.push_back(e.path());
        return out;
    }
    std::filesystem::path dir_;
};

TEST_P(GlProgramCacheTest, NextStartLoadsWhatTheFirstCompiledAndARefusedBinaryIsRebuilt) {
    eng::GlRenderDevice::ProgramCounts first, second, third;
    dt::Image a = Start("program_cache_first", &first);
    if (HasFatalFailure()) return;
    if (!device().programCacheEnabled())
        GTEST_SKIP() << "this driver offers no program binary formats: every start compiles";
    // Sky and meshes are drawn; shadows, trails, particles and overlays are not.
    EXPECT_EQ(first.compiled, 2);
    EXPECT_EQ(first.loaded, 0);
    EXPECT_EQ(Binaries().size(), 2u);

    dt::Image b = Start("program_cache_second", &second);
    EXPECT_EQ(second.compiled, 0);
    EXPECT_EQ(second.loaded, 2);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    EXPECT_TRUE(a.rgba == b.rgba) << "a program from the cache draws differently";

    // Damage every binary past its header, as a driver update would make it useless.
    for (const auto& path : Binaries()) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        ASSERT_GT(bytes.size(), 64u);
        for (size_t i = 32; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(~bytes[i]);
        f.seekp(0);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    dt::Image c = Start("program_cache_refused", &third);
    EXPECT_EQ(third.compiled, 2);
    EXPECT_EQ(third.loaded, 0);
    EXPECT_TRUE(a.rgba == c.rgba);
    eng::GlRenderDevice::ProgramCounts fourth;
    Start("program_cache_rewritten", &fourth);
    EXPECT_EQ(fourth.loaded, 2) << "the rebuilt programs were written back";
}

TEST_P(GlProgramCacheTest, WithoutAFolderNothingIsKeptAndOnlyWhatIsDrawnIsCompiled) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    EXPECT_FALSE(device().programCacheEnabled());
    MakeCamera({0, 0, -4}, Color::Hex(0x7FD3FF));
    Frames(1);
    EXPECT_EQ(device().programCounts().compiled, 1) << "only the sky is on screen";
    Mesh(Make("box", {0, 0, 0}), Primitive::Box, Color::Hex(0x30E040));
    Frames(2);
    EXPECT_EQ(device().programCounts().compiled, 2);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "shader-cache"));
}

INSTANTIATE_TEST_SUITE_P(Apis, GlProgramCacheTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "GLES3" : "GL33"; });

}  // namespace
