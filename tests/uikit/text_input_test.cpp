/*
 * Drives a text input with scripted taps, keys and text, then checks its text, caret, focus and
 * drawing. Events are queued on the engine's script for a frame number and take effect when Frames
 * runs that frame, so the checks come after it. The input needs focus first, by Tap or
 * RequestFocus, or typed text goes nowhere. What is shown is checked through runs(), which can
 * differ from text() by a prompt or a composed word, and through the list from stage->Draw(),
 * where caret and underline are recognised by the shape of untextured quads.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class TextInputTest : public UiTest {};

TEST_F(TextInputTest, TextInputTakesCjkUpToItsMaxLength) {
    ui::GComponent* main = Main();
    ui::GTextInput* in = main->GetChild("txt_name")->asTextInput();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->runs().at(0).text, "输入名字");  // the prompt shows while empty
    int changes = 0;
    in->onChanged.Add([&] { ++changes; });

    Tap(CenterOf(in));
    EXPECT_TRUE(in->focused());
    EXPECT_TRUE(platform->textInputActive());
    // Both texts are queued for one frame and applied in order: the first leaves 2 code points, so
    // only three of the next five fit. The limit comes with the child itself, not from this test.
    auto f = frame();
    engine->script().At(f, {eng::InputEventType::Text, 0, 0, "你好"});
    engine->script().At(f, {eng::InputEventType::Text, 0, 0, "世界ABC"});  // cut at 5 code points
    Frames(1);
    EXPECT_EQ(in->text(), "你好世界A");
    engine->script().Key(frame(), "backspace");
    engine->script().Key(frame() + 2, "home");
    engine->script().At(frame() + 4, {eng::InputEventType::Text, 0, 0, "[b]"});
    Frames(6);
    // Backspace took the "A", leaving 4 code points, and home moved the caret to 0. So one
    // character of "[b]" fits, lands in front, and leaves the caret at 1.
    EXPECT_EQ(in->text(), "[你好世界");
    EXPECT_EQ(in->caretPosition(), 1);
    EXPECT_EQ(changes, 4);  // two texts, a backspace, the "[" that still fitted
    EXPECT_FALSE(in->runs().empty());
    EXPECT_EQ(in->runs()[0].text, "[你好世界");  // never read as markup

    Tap({900, 1900});  // elsewhere
    EXPECT_FALSE(in->focused());
    EXPECT_FALSE(platform->textInputActive());
    engine->script().At(frame(), {eng::InputEventType::Text, 0, 0, "x"});
    Frames(1);
    EXPECT_EQ(in->text(), "[你好世界");
}

TEST_F(TextInputTest, EnterEndsEditingAndInvalidUtf8CannotBreakTheText) {
    ui::GTextInput* in = Main()->GetChild("txt_name")->asTextInput();
    in->SetMaxLength(0);
    int submits = 0;
    in->onSubmit.Add([&] { ++submits; });
    in->RequestFocus();
    // E4 BD starts a three-byte character whose last byte is absent, and each of the two bytes
    // gets its own U+FFFD. The newline and the \x01 are dropped, and the newline does not submit:
    // the count is still just 1 after the enter key.
    engine->script().At(frame(),
                        {eng::InputEventType::Text, 0, 0, std::string("a\xE4\xBD") + "\n\x01z"});
    Frames(1);
    EXPECT_EQ(in->text(), "a\xEF\xBF\xBD\xEF\xBF\xBDz");  // broken bytes become U+FFFD
    engine->script().Key(frame(), "enter");
    Frames(1);
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(in->focused());
}

TEST_F(TextInputTest, AFocusedInputShowsABlinkingCaretAtTheInsertionPoint) {
    ui::GComponent* main = Main();
    // The search below knows a caret only by shape and place, so other children must not add plain
    // quads of their own.
    for (int i = 0; i < main->numChildren(); ++i) main->GetChildAt(i)->SetVisible(false);
    ui::GTextInput* in = main->GetChild("txt_name")->asTextInput();
    in->SetVisible(true);
    const ui::Vec2 at = in->LocalToGlobal({0, 0});
    // Thin untextured quads inside the input: the caret (the input draws nothing else plain).
    auto carets = [&] {
        std::vector<float> xs;
        const eng::DrawList2D& list = stage->Draw();
        for (const auto& cmd : list.commands) {
            if (cmd.texture != 0) continue;
            for (uint32_t i = cmd.indexOffset; i + 5 < cmd.indexOffset + cmd.indexCount; i += 6) {
                float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
                for (uint32_t k = i; k < i + 6; ++k) {
                    const eng::Vertex2D& v = list.vertices[list.indices[k]];
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
                if (x1 - x0 < 8 && y1 - y0 > in->fontSize() * 0.8f && x0 >= at.x - 1 &&
                    x1 <= at.x + in->width() + 1 && y0 >= at.y - 1 && y1 <= at.y + in->height() + 1)
                    xs.push_back(x0);
            }
        }
        return xs;
    };
    // This also shows that the filter matches nothing else the input draws.
    EXPECT_TRUE(carets().empty()) << "no caret without focus";

    Tap(CenterOf(in));
    ASSERT_TRUE(in->focused());
    // Over one second it shows for a while and hides for a while.
    int shown = 0, hidden = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        (carets().size() == 1 ? shown : hidden) += 1;
    }
    // Any count other than one caret goes to hidden. The two add up to 60, so the bounds accept 21
    // to 49 visible frames.
    EXPECT_GT(shown, 20);
    EXPECT_GT(hidden, 10);

    // It follows the text: after typing it sits further right.
    for (int k = 0; k < 60 && carets().empty(); ++k) Frames(1);
    ASSERT_FALSE(carets().empty());
    float before = carets()[0];
    engine->script().At(frame(), {eng::InputEventType::Text, 0, 0, "你好"});
    Frames(1);
    // The caret may be in its hidden phase, so wait for it to show; the bound makes a caret that
    // never returns fail the assertion instead of looping forever.
    for (int k = 0; k < 60 && carets().empty(); ++k) Frames(1);
    ASSERT_FALSE(carets().empty());
    EXPECT_GT(carets()[0], before + in->fontSize() * 0.5f);
}

}  // namespace

namespace {

using uitest::UiTest;
class TextInputCompositionTest : public UiTest {};

// An input method's word in progress: shown at the caret, never part of the text until it is
// committed, and gone with the editing it belonged to.
TEST_F(TextInputCompositionTest, AComposedWordShowsAtTheCaretUntilCommitted) {
    ui::GTextInput* in = Main()->GetChild("txt_name")->asTextInput();
    Tap(CenterOf(in));
    ASSERT_TRUE(in->focused());
    auto at = [&](auto type, const char* text) {
        engine->script().At(frame(), {type, 0, 0, text});
        Frames(1);
    };
    at(eng::InputEventType::Text, "李");
    // With the caret before the existing character, a word shown at the caret can be told from one
    // appended at the end.
    engine->script().Key(frame(), "home");
    Frames(1);
    // Plain wide flat quads inside the input: the underline of a word being composed.
    auto underlines = [&] {
        const ui::Vec2 o = in->LocalToGlobal({0, 0});
        int n = 0;
        const eng::DrawList2D& list = stage->Draw();
        for (const auto& cmd : list.commands) {
            if (cmd.texture != 0) continue;
            for (uint32_t i = cmd.indexOffset; i + 5 < cmd.indexOffset + cmd.indexCount; i += 6) {
                float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
                for (uint32_t k = i; k < i + 6; ++k) {
                    const eng::Vertex2D& v = list.vertices[list.indices[k]];
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
                // Wider than one font size and under 8 high: a caret fails on width, and glyphs
                // were skipped above as textured.
                n += x1 - x0 > in->fontSize() && y1 - y0 < 8 && x0 >= o.x - 1 &&
                     x1 <= o.x + in->width() + 1 && y0 >= o.y && y1 <= o.y + in->height() + 1;
            }
        }
        return n;
    };
    EXPECT_EQ(underlines(), 0);
    at(eng::InputEventType::TextEditing, "zhang");
    EXPECT_EQ(in->text(), "李");
    EXPECT_EQ(in->composition(), "zhang");
    ASSERT_FALSE(in->runs().empty());
    EXPECT_EQ(in->runs()[0].text, "zhang李") << "shown where the caret is";
    EXPECT_EQ(underlines(), 1) << "and underlined";
    at(eng::InputEventType::TextEditing, "");
    EXPECT_EQ(in->runs()[0].text, "李") << "an ended composition shows nothing";
    EXPECT_EQ(underlines(), 0);
    at(eng::InputEventType::TextEditing, "zhang");
    // Committed text replaces the composed word rather than joining it, and goes in at the caret,
    // before the existing character.
    at(eng::InputEventType::Text, "张");
    EXPECT_EQ(in->text(), "张李");
    EXPECT_EQ(in->composition(), "");
    EXPECT_EQ(in->runs()[0].text, "张李");

    at(eng::InputEventType::TextEditing, "wei");
    Tap({900, 1900});  // elsewhere: the editing ends, its unfinished word with it
    EXPECT_FALSE(in->focused());
    EXPECT_EQ(in->composition(), "");
    // The unfinished word is dropped, not committed, so only the earlier text remains.
    EXPECT_EQ(in->runs()[0].text, "张李");
}

}  // namespace
