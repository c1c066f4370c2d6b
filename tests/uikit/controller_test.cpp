/*
 * Checks how a controller's selected page decides which children of a component are shown and can
 * be clicked. Tests switch pages by index, then read the children's effective visibility or tap
 * the spot that two of them share. A counter on the change event tells real page changes from
 * calls that had no effect.
 */
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class ControllerTest : public UiTest {};

TEST_F(ControllerTest, ControllerPagesShowAndHideGatedChildren) {
    ui::GComponent* main = Main();
    ui::Controller* c1 = main->GetController("c1");
    ASSERT_NE(c1, nullptr);
    int changes = 0;
    c1->onChanged.Add([&] { ++changes; });

    struct Row {
        int page;
        bool use, ads, both;
    };
    for (Row r :
         {Row{0, true, false, true}, Row{1, false, true, true}, Row{0, true, false, true}}) {
        c1->SetSelectedIndex(r.page);
        EXPECT_EQ(main->GetChild("btn_use")->finalVisible(), r.use) << r.page;
        EXPECT_EQ(main->GetChild("btn_ads")->finalVisible(), r.ads) << r.page;
        EXPECT_EQ(main->GetChild("btn_both")->finalVisible(), r.both) << r.page;
        // The own flag is separate from the gate.
        EXPECT_TRUE(main->GetChild("btn_ads")->visible());
    }
    EXPECT_EQ(changes, 2);  // 0 -> 1 -> 0; setting page 0 at the start changed nothing

    c1->SetSelectedIndex(1);
    c1->SetSelectedIndex(1);
    c1->SetSelectedIndex(7);  // no such page: refused
    EXPECT_EQ(c1->selectedIndex(), 1);
    EXPECT_EQ(c1->selectedPage(), "ads");
    // Of the last three calls only the first counts: 2 + 1 = 3. Repeating page 1 and asking for
    // page 7 raise no event.
    EXPECT_EQ(changes, 3);
}

TEST_F(ControllerTest, HiddenPageChildrenDoNotCatchThePointer) {
    ui::GComponent* main = Main();
    ui::GObject* use = main->GetChild("btn_use");
    ui::GObject* ads = main->GetChild("btn_ads");  // same place, other page
    int useClicks = 0, adsClicks = 0;
    use->onClick.Add([&] { ++useClicks; });
    ads->onClick.Add([&] { ++adsClicks; });
    Tap(CenterOf(use));
    main->GetController("c1")->SetSelectedIndex(1);
    // Aims at the same point as before, though that button is now hidden; the click must reach the
    // one on the current page.
    Tap(CenterOf(use));
    EXPECT_EQ(useClicks, 1);
    EXPECT_EQ(adsClicks, 1);
}

}  // namespace
