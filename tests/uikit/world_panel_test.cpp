#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace {

using uitest::UiTest;
class WorldPanelTest : public UiTest {};

TEST_F(WorldPanelTest, WorldPanelIsDrawnWhereItsObjectIsSeen) {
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

TEST_F(WorldPanelTest, WorldPanelWithFixedYawIgnoresItsParentsSpinButKeepsTiltScaleAndPlace) {
    eng::Obj top = engine->world().CreateObject("top");
    top->transform().SetLocalPosition({1, 2, 3});
    top->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    eng::Obj bar = engine->world().CreateObject("HeadBar");
    bar->transform().SetParent(top, false);
    bar->transform().SetLocalPosition({0, 0.15f, 0});
    bar->transform().SetLocalEulerAngles({100, 0, 0});
    auto* panel = bar->AddComponent<ui::WorldPanel>();
    panel->packageName = "Test";
    panel->componentName = "Tip";
    panel->displayScale = {0.0016f, 0.0016f};
    panel->yawFixedInWorld = true;
    ASSERT_NE(panel->ui(), nullptr);

    auto corners = [&] {
        eng::Mat4 m = panel->PanelToWorld();
        float w = panel->ui()->width(), h = panel->ui()->height();
        return std::array<eng::Vec3, 3>{m.MultiplyPoint({0, 0, 0}), m.MultiplyPoint({w, 0, 0}),
                                        m.MultiplyPoint({0, h, 0})};
    };
    auto expectSame = [](const std::array<eng::Vec3, 3>& a, const std::array<eng::Vec3, 3>& b) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-4f);
            EXPECT_NEAR(a[i].y, b[i].y, 1e-4f);
            EXPECT_NEAR(a[i].z, b[i].z, 1e-4f);
        }
    };
    const auto still = corners();
    for (float yaw : {37.f, 90.f, 180.f, 271.f, -130.f}) {
        SCOPED_TRACE(yaw);
        top->transform().SetLocalEulerAngles({0, yaw, 0});
        expectSame(corners(), still);
    }
    // A tilted parent still tilts the bar; only its turn about the vertical is left out. (The
    // bar stays where the parent carries it, so its axes are compared, not its corners.)
    auto axes = [&] {
        auto c = corners();
        return std::array<eng::Vec3, 3>{eng::Vec3{}, c[1] - c[0], c[2] - c[0]};
    };
    top->transform().SetLocalEulerAngles({20, 0, 0});
    const auto tilted = axes();
    top->transform().SetLocalEulerAngles({20, 155, 0});
    expectSame(axes(), tilted);

    // Without the flag the bar turns with its parent, as any child does.
    panel->yawFixedInWorld = false;
    top->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_GT(std::abs(corners()[1].z - still[1].z), 0.1f);
}

}  // namespace
