#include "ui_fixture.h"

namespace {

using uitest::UiTest;

TEST_F(UiTest, ContentScaleFitsTheDesignToTheScreen) {
    struct Case {
        int w, h;
        ui::ScreenMatchMode mode;
        float scale, rootW, rootH;
    };
    using M = ui::ScreenMatchMode;
    const Case cases[] = {
        {1080, 1920, M::MatchWidthOrHeight, 1, 1080, 1920},
        {540, 960, M::MatchWidthOrHeight, 0.5f, 1080, 1920},
        {1080, 2400, M::MatchWidthOrHeight, 1, 1080, 2400},  // tall phone: taller root
        {1440, 1920, M::MatchWidthOrHeight, 1, 1440, 1920},  // wide screen: wider root
        {720, 1920, M::MatchWidthOrHeight, 0.6666667f, 1080, 2880},
        {720, 1920, M::MatchHeight, 1, 720, 1920},
        {720, 1920, M::MatchWidth, 0.6666667f, 1080, 2880},
    };
    for (const Case& c : cases) {
        platform->Resize(c.w, c.h);
        root()->SetContentScaleFactor(1080, 1920, c.mode);
        Frames(1);
        EXPECT_NEAR(root()->contentScaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(root()->width(), c.rootW, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(root()->height(), c.rootH, 0.01) << c.w << "x" << c.h;
    }
}

TEST_F(UiTest, FullScreenComponentsFollowTheRootAndAnchorTheirChildren) {
    root()->SetContentScaleFactor(1080, 1920);
    ui::GComponent* main = Main();
    main->AddRelation(root(), ui::RelationType::Size);
    ui::GComponent* bottom = main->GetChild("bottom")->asCom();

    platform->Resize(1080, 2400);  // 480 taller
    Frames(1);
    EXPECT_FLOAT_EQ(main->height(), 2400);
    EXPECT_FLOAT_EQ(bottom->LocalToGlobal({0, 0}).y, 1720 + 480);
    EXPECT_FLOAT_EQ(bottom->width(), 1080);

    platform->Resize(1440, 1920);  // 360 wider, design height again
    Frames(1);
    EXPECT_FLOAT_EQ(main->width(), 1440);
    EXPECT_FLOAT_EQ(bottom->LocalToGlobal({0, 0}).y, 1720);
    EXPECT_FLOAT_EQ(bottom->width(), 1440);
    EXPECT_FLOAT_EQ(bottom->GetChild("bar")->width(), 1440);
    // The position the game sets stays the design position; the anchor adds its shift.
    EXPECT_FLOAT_EQ(bottom->y(), 1720);
}

}  // namespace
