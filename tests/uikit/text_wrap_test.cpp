// Wrapping of text in a field of fixed width, measured on what is drawn with the real font.
#include "ui_fixture.h"
#include "uikit/internal/text_layout.h"

namespace {

using uitest::UiTest;
class TextWrapTest : public UiTest {};

struct Quad {
    float x0, y0, x1, y1;
};

// Every glyph quad of the draw list (vertices drawn with a texture other than the white one).
std::vector<Quad> GlyphQuads(const eng::DrawList2D& list) {
    std::vector<Quad> quads;
    for (const auto& cmd : list.commands) {
        if (cmd.texture == 0) continue;
        for (uint32_t i = cmd.indexOffset; i + 5 < cmd.indexOffset + cmd.indexCount; i += 6) {
            Quad q{1e9f, 1e9f, -1e9f, -1e9f};
            for (uint32_t k = i; k < i + 6; ++k) {
                const eng::Vertex2D& v = list.vertices[list.indices[k]];
                q.x0 = std::min(q.x0, v.x), q.y0 = std::min(q.y0, v.y);
                q.x1 = std::max(q.x1, v.x), q.y1 = std::max(q.y1, v.y);
            }
            quads.push_back(q);
        }
    }
    return quads;
}

TEST_F(TextWrapTest, FixedWidthTextWrapsIntoLinesThatStayInsideTheField) {
    ASSERT_FALSE(stage->fontPath().empty()) << "no CJK font found through fontconfig";
    root()->SetContentScaleFactor(1080, 1920);
    const float kX = 100, kY = 200, kWidth = 400, kHeight = 300;
    struct Case {
        const char* text;
        size_t lines;
        int glyphs;            // glyphs with ink
        size_t firstLine = 0;  // glyphs on the first line, when it matters
    };
    const Case cases[] = {
        {"short", 1, 5},
        // 10 CJK glyphs of 40 units fill one 400-unit line exactly.
        {"一二三四五六七八九十", 1, 10},
        {"一二三四五六七八九十一二三", 2, 13},
        {"one two three four five six seven eight nine ten eleven", 3, 45},
        {"[color=#FF0000]红色的一段文字会在这里换行成为两行[/color]", 2, 17},
        // A run that starts mid-line and grows the font, as in the announcement.
        {"根据你的实力，我们已经为您开启[size=80][color=#FF0000] 5 [/color][/size]"
         "人联机，请尽情享受战斗吧",
         3, 28},
        // Full-width punctuation: "，" would start line 2, so "文" goes down with it; "「"
        // would end line 1, so it goes down too.
        {"这是一句足够长的中文，后面还有几个字", 2, 18, 9},
        {"一二三四五六七八九「引号」在这里。", 2, 17, 9},
        {"《标题》和「引号」都是全角的标点符号呢。", 2, 20},
        // Longer than the width and no place to break: cut where it overflows.
        {"Supercalifragilisticexpialidocious", 2, 34},
        {"Supercalifragilisticexpialidociously wordy", 2, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        root()->RemoveChildren(true);
        auto* field = ui::New<ui::GRichTextField>();
        root()->AddChild(field);
        field->SetFontSize(40);
        field->SetAutoSize(ui::AutoSizeType::None);
        field->SetPosition(kX, kY);
        field->SetSize(kWidth, kHeight);
        field->SetText(c.text);

        const ui::detail::TextLayout& layout = field->layout();
        EXPECT_EQ(layout.lines.size(), c.lines);
        if (c.firstLine) {
            EXPECT_EQ(layout.lines[0].count, c.firstLine);
        }
        float top = 0;
        for (const auto& line : layout.lines) {
            EXPECT_LE(line.width, kWidth + 0.01f);
            EXPECT_GE(line.y, top);  // lines go down the field, never back up
            top = line.y + line.height;
            ASSERT_GT(line.count, 0u);
            uint32_t first = layout.glyphs[line.first].cp;
            uint32_t last = layout.glyphs[line.first + line.count - 1].cp;
            if (&line != &layout.lines[0]) {
                EXPECT_NE(first, 0xFF0Cu) << "a line starts with ，";
            }
            EXPECT_NE(first, 0x3002u) << "a line starts with 。";
            EXPECT_NE(last, 0x300Cu) << "a line ends with 「";
        }

        std::vector<Quad> quads = GlyphQuads(stage->Draw());
        EXPECT_EQ(static_cast<int>(quads.size()), c.glyphs);
        for (const Quad& q : quads) {
            EXPECT_GE(q.x0, kX - 1);
            EXPECT_LE(q.x1, kX + kWidth + 1);
            EXPECT_GE(q.y0, kY - 1);
            EXPECT_LE(q.y1, kY + kHeight);
        }
    }
}

TEST_F(TextWrapTest, WrappedCentredLinesCentreOneByOne) {
    root()->SetContentScaleFactor(1080, 1920);
    auto* field = ui::New<ui::GRichTextField>();
    root()->AddChild(field);
    field->SetAutoSize(ui::AutoSizeType::None);
    field->SetAlign(ui::AlignType::Center);
    field->SetSize(400, 300);
    field->SetText("一二三四五六七八九十一二");  // a full line, then two glyphs
    std::vector<Quad> quads = GlyphQuads(stage->Draw());
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_LT(quads[0].x0, 10);         // the full line starts at the left edge
    EXPECT_GT(quads[10].x0, 200 - 45);  // the short one sits about the middle
    EXPECT_LT(quads[11].x1, 200 + 45);
    EXPECT_GT(quads[10].y0, quads[9].y1);  // and below
}

}  // namespace

// Punctuation that may not start a line takes a Latin word down with it whole: "fight!" never
// splits into "figh" and "t!".
TEST_F(UiTest, ClosingPunctuationTakesTheWholeWordToTheNextLine) {
    ASSERT_FALSE(stage->fontPath().empty()) << "no CJK font found through fontconfig";
    auto* measure = ui::New<ui::GTextField>();
    root()->AddChild(measure);
    measure->SetFontSize(40);
    for (const char* word : {"fight", "end", "yes"}) {
        SCOPED_TRACE(word);
        const std::string fits = std::string("one two ") + word;
        measure->SetText(fits);  // autoSize both: as wide as its text
        auto* field = ui::New<ui::GTextField>();
        root()->AddChild(field);
        field->SetFontSize(40);
        field->SetAutoSize(ui::AutoSizeType::None);
        field->SetSize(measure->textSize().x + 0.5f, 400);
        for (const char* mark : {"!", ".", ",", "?"}) {
            field->SetText(fits + mark);
            const ui::detail::TextLayout& layout = field->layout();
            ASSERT_EQ(layout.lines.size(), 2u) << mark;
            EXPECT_EQ(layout.lines[1].count, std::string(word).size() + 1) << mark;
        }
    }
}
