// Fonts fill in what the first lacks: a page ships a subset and adds more (the common
// characters, then the whole font) when a text needs a character outside it.
#include <gtest/gtest.h>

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
