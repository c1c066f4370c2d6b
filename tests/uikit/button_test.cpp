/*
 * Drives buttons through simulated pointer input and checks what their click listeners and sounds
 * do. The fixture supplies the test page and a recording audio device; taps are aimed at a
 * button's centre. Listeners write to local counters or logs, so the order and number of calls can
 * be compared afterwards.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class ButtonTest : public UiTest {};

TEST_F(ButtonTest, ToggleFlipsBeforeClickListenersRun) {
    ui::GButton* toggle = Main()->GetChild("btn_toggle")->asButton();
    ASSERT_EQ(toggle->mode(), ui::ButtonMode::Check);
    std::vector<bool> seen;
    // Records the state as the listener sees it: true on the first tap shows the flip came first.
    toggle->onClick.Add([&] { seen.push_back(toggle->selected()); });
    Tap(CenterOf(toggle));
    EXPECT_TRUE(toggle->GetChild("slash")->finalVisible());  // "down" page while selected
    Tap(CenterOf(toggle));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->GetChild("slash")->finalVisible());
    // Setting it from code calls nobody.
    toggle->SetSelected(true);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ButtonTest, ClickListenersCanBeAddedRemovedAndCleared) {
    ui::GButton* b = Main()->GetChild("btn_use")->asButton();
    std::string log;
    ui::ListenerId a = b->onClick.Add([&] { log += "a"; });
    b->onClick.Add([&] { log += "b"; });
    // Declared before the listener is added, because the listener captures it by reference and its
    // id is known only once Add returns.
    ui::ListenerId once = 0;
    once = b->onClick.Add([&] {
        log += "o";
        b->onClick.Remove(once);  // removing itself while running
    });
    Tap(CenterOf(b));
    b->onClick.Remove(a);
    Tap(CenterOf(b));
    b->onClick.Clear();
    Tap(CenterOf(b));
    b->onClick.Set([&] { log += "s"; });
    Tap(CenterOf(b));
    // The first tap logs "abo", the second "b" since a and once are gone, the third nothing after
    // Clear, and the fourth "s".
    EXPECT_EQ(log,
              "abob"
              "s");
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverTheButton) {
    ui::GComponent* main = Main();
    ui::GButton* b = main->GetChild("btn_use")->asButton();
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    ui::Vec2 on = CenterOf(b), off{900, 1500};
    Press(on);
    EXPECT_TRUE(b->pressed());
    // Neither half is enough: first the release misses the button, then the press does.
    Release(off);
    Press(off);
    Release(on);
    EXPECT_EQ(clicks, 0);
    Press(on);
    Move(off);
    Move(on);  // back over it before letting go
    Release(on);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->title(), "用");
}

TEST_F(ButtonTest, ClickPlaysTheDefaultSoundUnlessTheButtonHasItsOwn) {
    ui::UIConfig::SetButtonSound("ui://Test/Click");
    ui::GComponent* main = Main();
    ui::GButton* b = main->GetChild("btn_use")->asButton();
    Tap(CenterOf(b));
    EXPECT_EQ(audio->Count(eng::NullAudioDevice::Op::Play), 1u);
    EXPECT_NE(audio->clipPath(audio->calls().back().clip).find("UI/Click.wav"), std::string::npos);
    b->SetSound("");
    Tap(CenterOf(b));
    // The count stays at 1, so this tap played nothing.
    EXPECT_EQ(audio->Count(eng::NullAudioDevice::Op::Play), 1u);
    b->UseDefaultSound();
    // A click fired from code plays the sound too, with no pointer involved.
    b->FireClick();
    EXPECT_EQ(audio->Count(eng::NullAudioDevice::Op::Play), 2u);
}

}  // namespace
