/*
 * Runs the matchmaking as a small state machine that does one stage per call and returns the wait
 * before the next. It picks the match size, lets the enemies join singly, starts the exit into
 * battle and finally places the power-up. The work on screen and in the arena is done by
 * GameMainUI, which must outlive the routine.
 */
#include "game/flow/matchmaking.h"

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/battle/test_size.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"

namespace game {

float MatchmakingRoutine::Step() {
    if (stopped_) return -1;
    int current = step_;
    // The routine is over unless the stage below names a next step.
    step_ = -1;
    switch (current) {
        case 0: {
            if (TestSize* holder = TestSize::GetInstance()) spawns_ = holder->list_vec;
            if (spawns_.empty())
                eng::Log::Error("GameMainUI", "no spawn points: tops start at the centre");
            count_ = MatchSize(main_.playerDatas ? main_.playerDatas->player_level : 1);
            if (count_ >= 4 && main_.play_scene)
                main_.play_scene->transform().SetLocalScale({2.2f, 2.2f, 2.2f});
            main_.SetMatchProgress(0, count_);
            index_ = 0;
            step_ = 1;
            return kJoinInterval;
        }
        case 1: {
            main_.SpawnEnemy(spawns_, index_, count_);
            ++index_;
            if (index_ < count_) {
                step_ = 1;
                return kJoinInterval;
            }
            main_.OnAllJoined();
            step_ = 2;
            return kStartPause;
        }
        // With two enemies, they join at 0.5 and 1.0 seconds, the exit starts at 2.0 and the
        // power-up comes at 12.0.
        case 2:
            main_.PlayHomeExit();
            step_ = 3;
            return kBuffDelay;
        case 3:
            main_.PlaceBuff(spawns_);
            return -1;
        default:
            return -1;
    }
}

}  // namespace game
