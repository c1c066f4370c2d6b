// Frame hooks: the engine's own run for the whole game, an owned one only while its handle lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

TEST(Hooks, AnOwnedHookRunsInOrderWhileItsHandleLivesAndThenLeavesTheList) {
    for (eng::HookPhase phase :
         {eng::HookPhase::Input, eng::HookPhase::Late, eng::HookPhase::Draw2D}) {
        eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(true));
        // The engine may already have hooks of its own in this phase, so the counts below are
        // checked relative to this one.
        size_t before = engine.hookCount(phase);
        std::vector<std::string> calls;
        engine.AddHook(
            phase, [&] { calls.push_back("plain"); }, 0);
        // Added second but with order -1 against 0, so the expected "owned", "plain" shows that
        // the number decides the order, not the time of adding.
        eng::HookHandle owned = engine.AddOwnedHook(
            phase, [&] { calls.push_back("owned"); }, -1);
        EXPECT_TRUE(owned.active());
        EXPECT_EQ(engine.hookCount(phase), before + 2);

        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(calls, (std::vector<std::string>{"owned", "plain"}));

        owned.Reset();
        EXPECT_FALSE(owned.active());
        EXPECT_EQ(engine.hookCount(phase), before + 1);
        calls.clear();
        engine.Frame(1.0f / 60.0f);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(calls, (std::vector<std::string>{"plain", "plain"}));
    }
}

TEST(Hooks, AHookThatEndsItselfOrAddsAnotherKeepsTheRestRunning) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    int first = 0, second = 0, added = 0;
    // Declared before the hook is added because the lambda captures it by reference and resets it
    // from inside its own call.
    eng::HookHandle self;
    self = engine.AddOwnedHook(eng::HookPhase::Late, [&] {
        ++first;
        // The lambda still uses its captures after this, so the running callable must stay alive
        // until it returns, even though its handle has let go.
        self.Reset();
        engine.AddHook(
            eng::HookPhase::Late, [&] { ++added; }, 5);
    });
    engine.AddHook(
        eng::HookPhase::Late, [&] { ++second; }, 1);
    for (int f = 0; f < 3; ++f) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(added, 3);  // added during the first frame's pass, after the running hook
    // What remains is the order 1 hook and the one added at order 5.
    EXPECT_EQ(engine.hookCount(eng::HookPhase::Late), 2u);
}

}  // namespace
