// The game scene's controller and windows listen on the engine's event bus, and join its frame,
// only while they live: loading the scene again leaves one listener per event and one frame hook,
// not one per load.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "flow_game.h"

namespace {

using flowtest::FlowGame;

std::map<std::string, size_t> Count(FlowGame& game) {
    std::map<std::string, size_t> out;
    for (const char* event : {"ads_change_name", "skill_hzl_get", "skill_zjl_get", "skill_tj_get",
                              "ads_shop_item", "ads_fuhuo_evt", "ads_reward_double_event"})
        out[event] = game.engine.events().ListenerCount(event);
    return out;
}

TEST(FlowListeners, LoadingTheGameSceneAgainKeepsOneListenerPerEvent) {
    FlowGame game;
    // Every window once, so each has set up its listeners.
    game.Click(game.home(), "btn_select");
    game.Frames(3);
    std::map<std::string, size_t> first = Count(game);
    size_t inputHooks = game.engine.hookCount(eng::HookPhase::Input);
    EXPECT_EQ(first["ads_change_name"], 1u);
    EXPECT_EQ(first["skill_hzl_get"], 1u);
    EXPECT_EQ(first["ads_shop_item"], 1u);
    for (int load = 0; load < 2; ++load) {
        game.engine.scenes().LoadScene(1);
        game.Frames(3);
        ASSERT_NE(game::GameMainUI::GetInstance(), nullptr);
        game.Click(game.home(), "btn_select");
        game.Frames(3);
        EXPECT_EQ(Count(game), first) << "after load " << load + 2;
        EXPECT_EQ(game.engine.hookCount(eng::HookPhase::Input), inputHooks)
            << "after load " << load + 2;
    }
    // The one listener is the new controller's: a skill granted reaches it.
    game.engine.events().Broadcast("skill_hzl_get");
    EXPECT_TRUE(game.main().isSkill_hzl);
}

}  // namespace
