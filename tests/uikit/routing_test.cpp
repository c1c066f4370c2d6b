/*
 * Follows a press from the pointer to the object that gets it, and from there up through its
 * ancestors. Most tests append a letter to a log per click, so one string checks both who was hit
 * and in which order. The others check opacity, the engine's own input state and disposal in the
 * middle of a click.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class RoutingTest : public UiTest {};

// Adds a square button to the parent; with equal sorting orders a later one lies above.
ui::GButton* NewButton(ui::GComponent* parent, float x, float y, float size) {
    ui::GButton* b = ui::New<ui::GButton>();
    b->SetXY(x, y);
    b->SetSize(size, size);
    parent->AddChild(b);
    return b;
}

TEST_F(RoutingTest, PressGoesToTheTopMostObjectUnderThePointer) {
    std::string log;
    // The squares span 100 to 400, 200 to 500 and 0 to 1000 on both axes, so (250, 250) lies in
    // all three and (450, 450) misses low.
    ui::GButton* low = NewButton(root(), 100, 100, 300);
    low->SetSortingOrder(1);
    ui::GButton* high = NewButton(root(), 200, 200, 300);
    // Added last but with the lowest sorting order: drawn (and hit) below both.
    ui::GButton* under = NewButton(root(), 0, 0, 1000);
    under->SetSortingOrder(-1);
    low->onClick.Add([&] { log += "L"; });
    high->onClick.Add([&] { log += "H"; });
    under->onClick.Add([&] { log += "U"; });
    EXPECT_EQ(root()->GetChildIndex(under), 0);

    Tap({250, 250});  // low (order 1) is above high (order 0)
    Tap({450, 450});  // only high and under
    Tap({900, 900});  // only under
    high->SetTouchable(false);
    Tap({450, 450});  // passes through high
    EXPECT_EQ(log, "LHUU");
}

TEST_F(RoutingTest, ComponentsCatchThePointerOnlyThroughChildrenUnlessOpaque) {
    ui::GButton* below = NewButton(root(), 0, 0, 500);
    int clicks = 0;
    below->onClick.Add([&] { ++clicks; });
    ui::GComponent* layer = ui::New<ui::GComponent>();
    layer->SetSize(1080, 1920);
    root()->AddChild(layer);
    Tap({250, 250});
    EXPECT_EQ(clicks, 1);
    // The layer has no children, so opacity alone makes it take the second tap.
    layer->SetOpaque(true);
    Tap({250, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(root()->touchTarget(), layer);
}

TEST_F(RoutingTest, TheGameStillSeesEveryPress) {
    ui::GComponent* main = Main();
    ui::GObject* b = main->GetChild("btn_use");
    Press(CenterOf(b));
    EXPECT_TRUE(engine->input().GetPointerDown());
    EXPECT_EQ(root()->touchTarget(), b);
    Release(CenterOf(b));
    EXPECT_TRUE(engine->input().GetPointerUp());
}

TEST_F(RoutingTest, DisposingFromAClickIsSafeAndHandlesGoEmpty) {
    ui::GComponent* main = Main();
    ui::Ref<ui::GButton> b = main->GetChild("btn_use")->asButton();
    ui::Ref<ui::GComponent> m = main;
    // Counted while the screen still stands, to compare after the frame that follows its disposal.
    size_t before = stage->objectCount();
    // Disposes of the button's parent, and the button with it, while the button's click is still
    // being dispatched.
    b->onClick.Add([&] { m->Dispose(); });
    main->onClick.Add([] { ADD_FAILURE() << "a disposed parent got the bubbled click"; });
    Tap(CenterOf(b.get()));
    EXPECT_FALSE(b);
    EXPECT_FALSE(m);
    Frames(1);
    EXPECT_LT(stage->objectCount(), before);
    EXPECT_EQ(root()->numChildren(), 0);
}

TEST_F(RoutingTest, ClicksBubbleToAncestors) {
    ui::GComponent* main = Main();
    std::string log;
    main->onClick.Add([&] { log += "M"; });
    main->GetChild("back")->onClick.Add([&] { log += "B"; });
    // Lands on "back": the target hears the click first, then its parent, hence "BM".
    Tap({1000, 1000});
    EXPECT_EQ(log, "BM");
}

}  // namespace
