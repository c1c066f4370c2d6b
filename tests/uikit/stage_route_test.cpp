// The toolkit's static calls reach the Stage of the bound engine, and only while it stands.
#include <gtest/gtest.h>

#include <memory>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"
#include "uikit/ui.h"

namespace {

// Each call gives a separate engine on null drivers, with services of its own, so two can stand
// side by side in one test.
std::unique_ptr<eng::Engine> MakeEngine() {
    return std::make_unique<eng::Engine>(eng::EngineConfig{}, eng::MakeNullDrivers(true));
}

TEST(StageRoute, StaticCallsGoToTheBoundEnginesStage) {
    auto a = MakeEngine();
    auto stageA = std::make_unique<ui::Stage>(*a);
    auto b = MakeEngine();
    auto stageB = std::make_unique<ui::Stage>(*b);
    EXPECT_EQ(a->services().Find<ui::Stage>(), stageA.get());
    EXPECT_EQ(b->services().Find<ui::Stage>(), stageB.get());
    // No Bind call has been made yet: setting up the second engine and its Stage was enough to
    // make that Stage the current one.
    EXPECT_EQ(ui::GRoot::inst(), stageB->root());

    a->services().Bind();
    EXPECT_EQ(ui::Stage::current(), stageA.get());
    EXPECT_EQ(ui::GRoot::inst(), stageA->root());

    stageA.reset();
    EXPECT_EQ(a->services().Find<ui::Stage>(), nullptr);
    // stageB still stands at this point, yet the static call does not fall back on it.
    EXPECT_EQ(ui::Stage::current(), nullptr) << "the bound engine has no Stage any more";
    b->services().Bind();
    EXPECT_EQ(ui::Stage::current(), stageB.get());
    stageB.reset();
}

TEST(StageRoute, AWindowKeepsTheStageItWasMadeOnWhenAnotherEngineIsBound) {
    auto a = MakeEngine();
    auto stageA = std::make_unique<ui::Stage>(*a);
    ui::Ref<ui::Window> window = ui::New<ui::Window>();
    auto b = MakeEngine();
    auto stageB = std::make_unique<ui::Stage>(*b);
    ASSERT_EQ(ui::Stage::current(), stageB.get());
    EXPECT_EQ(&window->stage(), stageA.get());
    EXPECT_EQ(&window->stage().engine(), a.get());
    // The window's Ref is still held when its Stage goes; it is released at the end of the scope,
    // while its engine still stands.
    stageB.reset();
    b.reset();
    stageA.reset();
}

}  // namespace
