// The last enemy's death: the battle stops at once and the victory window follows.
#include "battle_fixture.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/success_ui.h"

namespace {

using battle_test::BattleFixture;

class BattleVictory : public BattleFixture {};

TEST_F(BattleVictory, LastDeathStopsTheBattleThenOpensTheWindowAfterFourTenths) {
    main_->playerDatas = game::PlayerData::Load(engine_);
    ASSERT_TRUE(main_->playerDatas->shengli);
    main_->enemy_total_number = 1;
    input_->isBattle = true;
    game::MoveEnemy* last = MakeEnemy("last", {1, 0, 0});
    Frames(1);
    int childrenBefore = player_->transform().childCount();

    last->OnCollisionEnter(Contact(MakeThing("wall", "weiqiang"), {1.1f, 0, 0}));
    EXPECT_EQ(main_->enemy_total_number, 0);
    EXPECT_FALSE(input_->isBattle);
    EXPECT_EQ(player_->transform().childCount(),
              childrenBefore + 1);  // the victory effect
    ASSERT_TRUE(game::GameMainUI::gcom_successui);
    EXPECT_FALSE(game::GameMainUI::gcom_successui->isShowing());

    // A late contact's stop-all must not cancel the window.
    engine_.tweens().KillAll();
    Seconds(0.35f);
    EXPECT_FALSE(game::GameMainUI::gcom_successui->isShowing());
    Seconds(0.1f);
    EXPECT_TRUE(game::GameMainUI::gcom_successui->isShowing());
}

}  // namespace
