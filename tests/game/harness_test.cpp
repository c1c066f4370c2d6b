// The game harness itself: what it leaves behind decides whether the next test starts clean.
#include <gtest/gtest.h>

#include "engine/core/services.h"
#include "game/flow/game_main_ui.h"
#include "harness/game_harness.h"

namespace {

// Keeps one harness in an inner block, so its destructor has run before the last two checks. The
// bound services and the GameMainUI instance must exist inside the block and be null after it.
TEST(GameHarness, StartsTheGameCapturesItsLinesAndUnbindsEverythingWhenItGoes) {
    {
        testkit::GameHarness game;
        ASSERT_TRUE(game.loaded);
        EXPECT_NE(game::GameMainUI::GetInstance(), nullptr);
        EXPECT_EQ(eng::Services::Bound(), &game.engine.services());
        eng::Log::Error("HarnessTest", "kept, not printed");
        EXPECT_TRUE(game.log.Any(eng::LogLevel::Error, "kept", "printed"));
        double before = game.now();
        EXPECT_TRUE(game.RunUntil([&] { return game.now() >= before + 0.5; }, 1));
        // A condition that stays false must return false when the 0.1 limit runs out, not hang.
        EXPECT_FALSE(game.RunUntil([] { return false; }, 0.1));
    }
    EXPECT_EQ(eng::Services::Bound(), nullptr) << "a dangling engine for the next test";
    EXPECT_EQ(game::GameMainUI::GetInstance(), nullptr);
}

}  // namespace
