#include "ui_fixture.h"

namespace {

using uitest::UiTest;

TEST_F(UiTest, TextInputTakesCjkUpToItsMaxLength) {
    ui::GComponent* main = Main();
    ui::GTextInput* in = main->GetChild("txt_name")->asTextInput();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->runs().at(0).text, "输入名字");  // the prompt shows while empty
    int changes = 0;
    in->onChanged.Add([&] { ++changes; });

    Tap(CenterOf(in));
    EXPECT_TRUE(in->focused());
    EXPECT_TRUE(platform->textInputActive());
    auto f = frame();
    engine->script().At(f, {eng::InputEventType::Text, 0, 0, "你好"});
    engine->script().At(f, {eng::InputEventType::Text, 0, 0, "世界ABC"});  // cut at 5 code points
    Frames(1);
    EXPECT_EQ(in->text(), "你好世界A");
    engine->script().Key(frame(), "backspace");
    engine->script().Key(frame() + 2, "home");
    engine->script().At(frame() + 4, {eng::InputEventType::Text, 0, 0, "[b]"});
    Frames(6);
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

TEST_F(UiTest, EnterEndsEditingAndInvalidUtf8CannotBreakTheText) {
    ui::GTextInput* in = Main()->GetChild("txt_name")->asTextInput();
    in->SetMaxLength(0);
    int submits = 0;
    in->onSubmit.Add([&] { ++submits; });
    in->RequestFocus();
    engine->script().At(frame(),
                        {eng::InputEventType::Text, 0, 0, std::string("a\xE4\xBD") + "\n\x01z"});
    Frames(1);
    EXPECT_EQ(in->text(), "a\xEF\xBF\xBD\xEF\xBF\xBDz");  // broken bytes become U+FFFD
    engine->script().Key(frame(), "enter");
    Frames(1);
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(in->focused());
}

}  // namespace
