/*
 * Draws text with the real font and measures the glyph quads in the draw list. Tests hide all
 * children but one, so the bounds found belong to that field. The screen is half the design size,
 * so design positions are halved before they are compared with vertices.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;

// Starts inside out, so the first vertex sets all four sides. With no vertices it stays that way,
// and only the count tells.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    int vertices = 0;
};

// The bounds of every vertex drawn with a texture other than the white one (glyphs).
Box GlyphBounds(const eng::DrawList2D& list, uint32_t rgba = 0) {
    Box b;
    for (const auto& cmd : list.commands) {
        if (cmd.texture == 0) continue;
        for (uint32_t i = cmd.indexOffset; i < cmd.indexOffset + cmd.indexCount; ++i) {
            const eng::Vertex2D& v = list.vertices[list.indices[i]];
            // Zero means any colour.
            if (rgba && v.rgba != rgba) continue;
            b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
            // Counts indices, not distinct vertices: a quad adds six although it has four corners.
            ++b.vertices;
        }
    }
    return b;
}

class TextRenderTest : public UiTest {
protected:
    // Starts at 540 x 960, half of the 1080 x 1920 design.
    void SetUp() override { Start(540, 960); }  // content scale 0.5
};

TEST_F(TextRenderTest, GlyphQuadsFallInsideTheLabelsRectangle) {
    ASSERT_FALSE(stage->fontPath().empty()) << "no CJK font found through fontconfig";
    root()->SetContentScaleFactor(1080, 1920);
    ASSERT_FLOAT_EQ(root()->contentScaleFactor(), 0.5f);
    ui::GComponent* main = Main();
    for (int i = 0; i < main->numChildren(); ++i) main->GetChildAt(i)->SetVisible(false);
    ui::GTextField* label =
        main->GetChild("label")->asTextField();  // "Hello 你好" at (100, 400) 600 x 100
    label->SetVisible(true);

    const eng::DrawList2D& list = stage->Draw();
    Box b = GlyphBounds(list);
    // The space in "Hello 你好" draws no quad, leaving 5 + 2 glyphs.
    EXPECT_EQ(b.vertices, 7 * 6);  // seven visible glyphs, two triangles each
    EXPECT_GE(b.x0, 100 * 0.5f);
    EXPECT_GE(b.y0, 400 * 0.5f);
    EXPECT_LE(b.x1, 700 * 0.5f);
    EXPECT_LE(b.y1, 500 * 0.5f);
    EXPECT_GT(b.x1 - b.x0, 60);  // about 7 glyphs of 24 px, not a dot

    // The atlas really holds glyph pixels.
    const auto& cmd = list.commands.back();
    const auto* tex = render->texture(cmd.texture);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->format, eng::TextureFormat::Alpha8);
    int ink = 0;
    // Counts pixels above half coverage; an empty atlas would pass the checks on quads alone.
    for (uint8_t p : tex->pixels) ink += p > 128;
    EXPECT_GT(ink, 100);
}

TEST_F(TextRenderTest, MarkupColoursTheGlyphsAndAlignmentMovesThem) {
    root()->SetContentScaleFactor(1080, 1920);
    ui::GComponent* main = Main();
    for (int i = 0; i < main->numChildren(); ++i) main->GetChildAt(i)->SetVisible(false);
    ui::GTextField* rich = main->GetChild("rich")->asTextField();
    rich->SetVisible(true);
    Box red = GlyphBounds(stage->Draw(), eng::Color::Hex(0xFF0000).ToRGBA8());
    // One quad: a single glyph of the rich text is red.
    EXPECT_EQ(red.vertices, 6);

    ui::GTextField* label = main->GetChild("label")->asTextField();
    rich->SetVisible(false);
    label->SetVisible(true);
    // Kept as a number before the next draw, to compare the two alignments.
    float leftX = GlyphBounds(stage->Draw()).x0;
    label->SetAlign(ui::AlignType::Right);
    Box right = GlyphBounds(stage->Draw());
    EXPECT_GT(right.x0, leftX + 100);
    // The label ends at 100 + 600 = 700 units, or 350 pixels; 6 pixels allow for the blank edge of
    // the last glyph.
    EXPECT_NEAR(right.x1, 700 * 0.5f, 6);
}

}  // namespace
