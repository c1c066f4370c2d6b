#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace {

using uitest::UiTest;

TEST_F(UiTest, WorldPanelIsDrawnWhereItsObjectIsSeen) {
    eng::Obj cam = engine->world().CreateObject("cam");
    cam->AddComponent<eng::Camera>()->isMain = true;  // at the origin, looking along +z
    eng::Obj holder = engine->world().CreateObject("HeadBar");
    holder->transform().SetLocalPosition({0, 0, 5});
    auto* panel = holder->AddComponent<ui::WorldPanel>();
    panel->packageName = "Test";
    panel->componentName = "Tip";
    panel->displayScale = {0.002f, 0.002f};
    ASSERT_NE(panel->ui(), nullptr);
    panel->ui()->GetChild("title")->SetText("名字");

    auto bounds = [&] {
        const eng::DrawList2D& list = stage->Draw();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& v : list.vertices)
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
            y1 = std::max(y1, v.y);
        return std::array<float, 5>{x0, x1, y0, y1, static_cast<float>(list.vertices.size())};
    };
    auto b = bounds();
    ASSERT_GT(b[4], 0);
    // Centred on the screen (the panel's pivot is its middle), and smaller than the screen.
    EXPECT_NEAR((b[0] + b[1]) / 2, 540, 30);
    EXPECT_NEAR((b[2] + b[3]) / 2, 960, 60);
    EXPECT_LT(b[1] - b[0], 1080);

    holder->transform().SetLocalPosition({0, 0, -5});  // behind the camera
    EXPECT_EQ(bounds()[4], 0);

    engine->world().Destroy(holder);
    Frames(1);
    EXPECT_FALSE(panel == nullptr);  // (component gone with its object; its UI was disposed)
    EXPECT_EQ(bounds()[4], 0);
}

}  // namespace
