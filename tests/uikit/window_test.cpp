/*
 * Checks the life cycle and stacking of windows. CountingWindow builds its content from Main on
 * first show and counts its callbacks, so the tests can compare the counts with the frames run
 * while it was visible. The stacking test reads child indices on the root and then confirms the
 * order with a real tap.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class WindowTest : public UiTest {};

class CountingWindow : public ui::Window {
public:
    int inits = 0, shows = 0, hides = 0, updates = 0;

protected:
    void OnInit() override {
        ++inits;
        SetContentPane(ui::UIPackage::CreateObject("Test", "Main")->asCom());
        ui::GRoot::inst()->AddChild(this);  // windows commonly add themselves here
        MakeFullScreen();
        // Above the default order 0, so plain children of the root stay underneath.
        SetSortingOrder(1);
    }
    void OnShown() override { ++shows; }
    void OnHide() override { ++hides; }
    void OnUpdate() override { ++updates; }
};

TEST_F(WindowTest, WindowInitRunsOnceAndUpdateOnlyWhileShown) {
    ui::Ref<CountingWindow> w = ui::New<CountingWindow>();
    Frames(2);
    EXPECT_EQ(w->updates, 0);
    w->Show();
    EXPECT_TRUE(w->isShowing());
    EXPECT_EQ(w->contentPane()->width(), root()->width());
    Frames(3);
    w->Show();  // already showing: only to the front
    Frames(1);
    EXPECT_EQ(w->shows, 1);
    // Three frames plus one; the second Show neither restarts the window nor calls OnShown again.
    EXPECT_EQ(w->updates, 4);
    w->Hide();
    Frames(3);
    EXPECT_EQ(w->updates, 4);
    EXPECT_EQ(w->hides, 1);
    w->Show();
    Frames(1);
    // Hiding keeps the content, so showing again skips OnInit.
    EXPECT_EQ(w->inits, 1);
    EXPECT_EQ(w->shows, 2);
    EXPECT_EQ(w->updates, 5);
}

TEST_F(WindowTest, WindowsStackBySortingOrderAndComeToTheFront) {
    ui::GComponent* home = Main();  // sorting order 0, added first
    ui::Ref<CountingWindow> a = ui::New<CountingWindow>();
    ui::Ref<CountingWindow> b = ui::New<CountingWindow>();
    a->Show();
    b->Show();
    ui::GComponent* late = ui::New<ui::GComponent>();
    root()->AddChild(late);  // order 0: stays under the windows
    EXPECT_LT(root()->GetChildIndex(late), root()->GetChildIndex(a.get()));
    EXPECT_GT(root()->GetChildIndex(b.get()), root()->GetChildIndex(a.get()));
    a->Show();
    EXPECT_GT(root()->GetChildIndex(a.get()), root()->GetChildIndex(b.get()));
    // The top window's content catches the tap.
    int clicks = 0;
    a->contentPane()->GetChild("btn_use")->onClick.Add([&] { ++clicks; });
    // The different amounts tell who got the tap: 1 is the front window alone, 100 the home
    // screen, 101 both.
    home->GetChild("btn_use")->onClick.Add([&] { clicks += 100; });
    Tap(CenterOf(home->GetChild("btn_use")));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
