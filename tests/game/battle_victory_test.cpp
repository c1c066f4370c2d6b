// The last enemy's death: the battle stops at once and the victory window follows.
#include "battle_fixture.h"
#include "game/data/player_data.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/failed_ui.h"
#include "game/ui/success_ui.h"

namespace {

using battle_test::BattleFixture;

class BattleVictory : public BattleFixture {};

// Delivers the fatal contact by hand and checks first what must change within that call, then what
// the delay brings.
TEST_F(BattleVictory, LastDeathStopsTheBattleThenOpensTheWindowAfterFourTenths) {
    main_->playerDatas = game::PlayerData::Load(engine_);
    ASSERT_TRUE(main_->playerDatas->shengli);
    // The fixture starts the count at 5; with 1, the death of the single enemy made here is the
    // last.
    main_->enemy_total_number = 1;
    input_->isBattle = true;
    game::MoveEnemy* last = MakeEnemy("last", {1, 0, 0});
    // Lets the new enemy start before it is hit, and the children are counted only afterwards, so
    // the effect is the one addition.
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
    // 0.35 seconds is 21 frames and the next 0.1 is 6 more: the window must be closed at 21 and
    // open by 27, on either side of the 24 frames in 0.4 seconds.
    Seconds(0.35f);
    EXPECT_FALSE(game::GameMainUI::gcom_successui->isShowing());
    Seconds(0.1f);
    EXPECT_TRUE(game::GameMainUI::gcom_successui->isShowing());
}

// The defeat window and the match result are separate: the fall opens the window, while the match
// refuses the PlayerOut event and stays Won.
TEST_F(BattleVictory, AFallAfterTheVictoryShowsTheDefeatWindowButKeepsTheVictory) {
    main_->enemy_total_number = 1;
    input_->isBattle = true;
    game::MoveEnemy* last = MakeEnemy("last", {1, 0, 0});
    Frames(1);
    last->OnCollisionEnter(Contact(MakeThing("wall", "weiqiang"), {1.1f, 0, 0}));
    ASSERT_EQ(main_->match().state(), game::MatchState::Won);

    player_->GetComponent<game::PlayerCollerTag>()->OnCollisionEnter(
        Contact(MakeThing("ground", "plane"), {0, -0.1f, 0}));
    ASSERT_TRUE(game::GameMainUI::gcom_failedui);
    EXPECT_TRUE(game::GameMainUI::gcom_failedui->isShowing());
    EXPECT_EQ(main_->match().result(), game::MatchResult::Won);
    EXPECT_TRUE(game_.log.Any(eng::LogLevel::Info, "refused PlayerOut", "Won"));

    // No second chance out of a match already won: the battle stays off.
    game::GameMainUI::gcom_failedui->OnFuHuo();
    EXPECT_FALSE(input_->isBattle);
    EXPECT_EQ(main_->match().state(), game::MatchState::Won);
}

}  // namespace
