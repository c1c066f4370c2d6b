// Fonts fill in what the first lacks: a page ships a subset and adds more (the common
// characters, then the whole font) when a text needs a character outside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui_fixture.h"
#include "uikit/internal/font.h"

namespace {

using ui::detail::Font;

const std::string kFixtures = std::string(TUOLUO_TEST_DATA) + "/fonts/";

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
    EXPECT_FALSE(font.AddFallback(full)) << "the same font twice";
}

TEST(FontFallback, FallbacksChainInTheOrderTheyArrive) {
    std::string full = Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(full.empty());
    Font font(kFixtures + "latin.ttf", nullptr);  // the shipped subset: ASCII only
    ASSERT_TRUE(font.loaded());
    const unsigned shipped = font.generation();
    EXPECT_TRUE(font.Bitmap(U'A', 40).valid);
    EXPECT_FALSE(font.Bitmap(U'李', 40).valid);
    EXPECT_FALSE(font.Bitmap(U'张', 40).valid);

    ASSERT_TRUE(font.AddFallback(kFixtures + "li.ttf"));  // the common set: here only 李
    EXPECT_NE(font.generation(), shipped);
    EXPECT_TRUE(font.Bitmap(U'李', 40).valid);
    EXPECT_FALSE(font.Bitmap(U'张', 40).valid);
    EXPECT_TRUE(font.missedGlyphs()) << "张 still wants the whole font";

    const unsigned common = font.generation();
    ASSERT_TRUE(font.AddFallback(full));
    EXPECT_NE(font.generation(), common);
    EXPECT_TRUE(font.Bitmap(U'张', 40).valid);
    EXPECT_TRUE(font.Bitmap(U'A', 40).valid);
    EXPECT_FALSE(font.AddFallback(kFixtures + "li.ttf"));
}

TEST(FontFallback, AnUnreadableFallbackChangesNothing) {
    std::string full = Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(full.empty());
    Font font(full, nullptr);
    const unsigned before = font.generation();
    EXPECT_FALSE(font.AddFallback("/nonexistent/font.ttc"));
    EXPECT_EQ(font.generation(), before);
    EXPECT_TRUE(font.Bitmap(U'好', 40).valid);
    EXPECT_FALSE(font.missedGlyphs());
}

// Lines of /proc/self/maps naming `path`: pages of a font file mapped into the game.
int MappingsOf(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) n += line.find(path) != std::string::npos;
    return n;
}

int OpenFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Fonts are read, not mapped: a CJK font's mapped pages would count as the game's memory.
TEST(FontFallback, FontsAreReadThroughAStreamAndDrawFromIt) {
    std::string full = Font::FindFamily("WenQuanYi Micro Hei");
    ASSERT_FALSE(full.empty());
    {
        Font font(kFixtures + "latin.ttf", nullptr);
        ASSERT_TRUE(font.loaded());
        ASSERT_TRUE(font.AddFallback(full));
        for (char32_t c : {U'A', U'g', U'你', U'张', U'，'}) {
            const auto& glyph = font.Bitmap(c, 40);
            EXPECT_TRUE(glyph.valid) << static_cast<uint32_t>(c);
            EXPECT_GT(glyph.width * glyph.height, 0) << static_cast<uint32_t>(c);
        }
        EXPECT_NEAR(font.Advance(U'你'), 1.0f, 0.05f);
        EXPECT_EQ(MappingsOf(full), 0);
        EXPECT_EQ(MappingsOf(kFixtures + "latin.ttf"), 0);
    }
    // A file that is no font is refused, and nothing of it stays open.
    std::string dir = (std::filesystem::temp_directory_path() / "font_stream.XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string notAFont = dir + "/not_a_font.ttf";
    std::ofstream(notAFont) << "not a font";
    const int open = OpenFiles();
    EXPECT_FALSE(Font(notAFont, nullptr).loaded());
    EXPECT_FALSE(Font(dir + "/none.ttf", nullptr).loaded());
    EXPECT_EQ(OpenFiles(), open);
    std::filesystem::remove_all(dir);
}

// Glyph quads drawn (vertices with a texture other than the white one, six a quad).
int GlyphQuads(const eng::DrawList2D& list) {
    int vertices = 0;
    for (const auto& cmd : list.commands)
        if (cmd.texture != 0) vertices += static_cast<int>(cmd.indexCount);
    return vertices / 6;
}

class FontArrivalTest : public uitest::UiTest {
protected:
    // The stage again, on the ASCII subset, as a page starts before its fonts arrive.
    void SetUp() override {
        UiTest::SetUp();
        stage.reset();
        ui::StageOptions options;
        options.fontPath = kFixtures + "latin.ttf";
        stage = std::make_unique<ui::Stage>(*engine, options);
        pkg = ui::UIPackage::AddPackage("UI/Test");
        ASSERT_NE(pkg, nullptr);
        root()->SetContentScaleFactor(1080, 1920);
    }
};

TEST_F(FontArrivalTest, TextsAlreadyDrawnAreDrawnAgainWithTheFontThatArrived) {
    ui::GComponent* main = Main();
    for (int i = 0; i < main->numChildren(); ++i) main->GetChildAt(i)->SetVisible(false);
    ui::GTextField* name = main->GetChild("label")->asTextField();
    name->SetText("Ann李");
    name->SetVisible(true);
    auto* input = dynamic_cast<ui::GTextInput*>(main->GetChild("txt_name"));
    ASSERT_NE(input, nullptr);
    input->SetText("张");
    input->SetVisible(true);

    EXPECT_EQ(stage->MissingGlyphs("Ann李 张"), 2);
    EXPECT_EQ(GlyphQuads(stage->Draw()), 3) << "A, n, n; 李 and 张 have no glyph yet";
    EXPECT_EQ(GlyphQuads(stage->Draw()), 3) << "a frame drawn again from the kept drawing";
    EXPECT_TRUE(stage->missedGlyphs());

    ASSERT_TRUE(stage->AddFallbackFont(kFixtures + "li.ttf"));
    EXPECT_EQ(GlyphQuads(stage->Draw()), 4) << "the label shows all four characters";
    EXPECT_EQ(stage->MissingGlyphs("Ann李 张"), 1);

    ASSERT_TRUE(stage->AddFallbackFont(Font::FindFamily("WenQuanYi Micro Hei")));
    EXPECT_EQ(GlyphQuads(stage->Draw()), 5) << "the input shows 张 too";
    EXPECT_EQ(stage->MissingGlyphs("Ann李 张"), 0);
}

}  // namespace
