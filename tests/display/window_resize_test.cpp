// A resized window: the picture, the 3D lens and the UI follow the new size at the next frame.
#include <cmath>
#include <string>

#include "display_fixture.h"
#include "uikit/root.h"
#include "uikit/stage.h"

namespace {

using eng::Color;
using eng::Vec3;

class WindowResizeTest : public dt::DisplayTest {};

TEST_F(WindowResizeTest, ResizedWindowKeepsTheFramedSceneAndTheUiFollows) {
    Open();
    if (HasFatalFailure()) return;
    ui::Stage stage(*engine_);
    stage.root()->SetContentScaleFactor(1080, 1920);
    MakeCamera({0, 0, -4}, Color::Hex(0x7FD3FF));
    camera_->fieldOfView = 40;
    camera_->fitAspect = static_cast<float>(dt::kWidth) / dt::kHeight;
    // Red in the middle, blue just inside the right side of the framed view.
    const float edge = std::tan(20 * eng::kDeg2Rad) * camera_->fitAspect * 4 * 0.85f;
    eng::Obj middle = Make("middle", {0, 0, 0});
    middle->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    Mesh(middle, eng::Primitive::Sphere, Color::Hex(0xFF3030));
    eng::Obj side = Make("side", {edge, 0, 0});
    side->transform().SetLocalScale({0.15f, 0.15f, 0.15f});
    Mesh(side, eng::Primitive::Sphere, Color::Hex(0x3050FF));

    struct Case {
        int w, h;
    };
    // Taller than framed (the lens widens), wider (landscape), and back.
    for (Case c : {Case{270, 630}, Case{640, 360}, Case{dt::kWidth, dt::kHeight}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        platform().ResizeWindow(c.w, c.h);
        Frames(2);
        ASSERT_EQ(platform().DrawableWidth(), c.w);
        ASSERT_EQ(platform().DrawableHeight(), c.h);
        dt::Image img = Shoot("resized_" + std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        EXPECT_TRUE(dt::Dominant(img.At(c.w / 2, c.h / 2), 0));
        eng::Vec3 s = camera_->WorldToScreenPoint({edge, 0, 0}, static_cast<float>(c.w),
                                                  static_cast<float>(c.h));
        EXPECT_LT(s.x, c.w) << "the framed side is still in view";
        EXPECT_TRUE(dt::Dominant(img.At(s), 2));
        // The UI root is the window in design units, and the design fits it.
        ui::GRoot* root = stage.root();
        EXPECT_NEAR(root->width() * root->contentScaleFactor(), c.w, 0.01);
        EXPECT_NEAR(root->height() * root->contentScaleFactor(), c.h, 0.01);
        EXPECT_GE(root->width(), 1080 - 0.01);
        EXPECT_GE(root->height(), 1920 - 0.01);
    }
}

}  // namespace
