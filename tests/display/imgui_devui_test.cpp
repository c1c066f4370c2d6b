// The ImGui developer panels on the real window: drawn last, and owning the presses that land
// on them.
#include "display_fixture.h"
#include "engine/devui/devui.h"
#include "engine/drivers/sdl/sdl_synthetic_events.h"

namespace {

using K = eng::SyntheticEvent::Kind;
using T = eng::InputEventType;

class DevPanelTest : public dt::DisplayTest, public ::testing::WithParamInterface<bool> {
protected:
    static std::vector<T> Types(const eng::InputEvents& events) {
        std::vector<T> t;
        for (const auto& e : events) t.push_back(e.type);
        return t;
    }
};

TEST_P(DevPanelTest, TakesPressesOverItAndDrawsAboveOverlays) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(engine_->devui().hasBackend());
    MakeCamera({0, 0, -3}, eng::Color{0, 0, 0});
    // White over the whole screen from the game's 2D layer.
    const float w = dt::kWidth, h = dt::kHeight;
    eng::DrawList2D cover;
    cover.vertices = {{0, 0, 0, 0, 0xFFFFFFFF},
                      {w, 0, 0, 0, 0xFFFFFFFF},
                      {w, h, 0, 0, 0xFFFFFFFF},
                      {0, h, 0, 0, 0xFFFFFFFF}};
    cover.indices = {0, 1, 2, 0, 2, 3};
    eng::DrawCmd2D cmd;
    cmd.indexCount = 6;
    cover.commands = {cmd};
    engine_->AddHook(eng::HookPhase::Draw2D, [&] { engine_->overlays().push_back(&cover); });
    int clicks = 0;
    engine_->devui().AddPanel([&](eng::DevUiBackend& ui) {
        ui.BeginPanel("tuning", 0.5f, 0.1f, 0.4f, 0.2f);
        if (ui.Button("Apply")) ++clicks;
        ui.EndPanel();
    });
    Frames(2);
    dt::Image img = Shoot(GetParam() ? "devui_over_overlay_gles" : "devui_over_overlay");
    dt::Rgb panel = img.At(static_cast<int>(0.8f * w), static_cast<int>(0.75f * h));
    dt::Rgb outside = img.At(static_cast<int>(0.2f * w), static_cast<int>(0.5f * h));
    EXPECT_LT(panel.Sum(), 200) << "the panel is not on top";
    EXPECT_GT(outside.Sum(), 740);

    // A press over the panel is the panel's (its button clicks); one elsewhere is the game's.
    auto press = [&](float x, float y) {
        eng::InputEvents out;
        eng::FeedSynthetic(platform(), {K::MouseMove, x, y}, out);
        Frames(1);  // the panel learns where the pointer is
        out.clear();
        eng::FeedSynthetic(platform(), {K::MouseDown, x, y}, out);
        eng::FeedSynthetic(platform(), {K::MouseUp, x, y}, out);
        Frames(2);
        return Types(out);
    };
    // The button sits at the panel's top-left corner, inside its padding.
    EXPECT_EQ(press(0.5f * w + 20, 0.1f * h + 16), (std::vector<T>{}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(press(0.2f * w, 0.8f * h), (std::vector<T>{T::PointerDown, T::PointerUp}));
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Apis, DevPanelTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "GLES3" : "GL33"; });

}  // namespace
