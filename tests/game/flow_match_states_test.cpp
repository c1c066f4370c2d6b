// The match's owner: which reports move a match on from where, and which it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/match_flow.h"
#include "tests/harness/log_capture.h"

namespace {

using game::MatchEvent;
using game::MatchFlow;
using game::MatchResult;
using game::MatchState;

// The states each report is tried from. The table is indexed by enum value, not by position in
// this list, so a new state needs an entry here, a path in At and a column in Row; left out here,
// it would go untested.
constexpr MatchState kStates[] = {
    MatchState::Home, MatchState::Matchmaking, MatchState::FlyingIn, MatchState::Battle,
    MatchState::Won,  MatchState::Lost,        MatchState::Returning};

// A flow brought to `state` by the game's own path there.
MatchFlow At(MatchState state) {
    // The state is reached through reports and never set directly, so the result and counters are
    // what a real match would leave behind.
    MatchFlow flow;
    std::vector<MatchEvent> path;
    switch (state) {
        case MatchState::Home:
            break;
        case MatchState::Matchmaking:
            path = {MatchEvent::Start};
            break;
        case MatchState::FlyingIn:
            path = {MatchEvent::Start, MatchEvent::AllJoined};
            break;
        case MatchState::Battle:
            path = {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived};
            break;
        case MatchState::Won:
            path = {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived,
                    MatchEvent::LastEnemyOut};
            break;
        case MatchState::Lost:
            path = {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived,
                    MatchEvent::PlayerOut};
            break;
        case MatchState::Returning:
            // This path goes through a defeat, so a flow brought to Returning carries a finished
            // match's result, which the last part of the counters test needs.
            path = {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived,
                    MatchEvent::PlayerOut, MatchEvent::GoHome};
            break;
    }
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value. A refused step is reported by name here, and the state check after the loop catches a
    // path that ends elsewhere.
    for (MatchEvent e : path) EXPECT_TRUE(flow.Report(e)) << game::MatchEventName(e);
    EXPECT_EQ(flow.state(), state);
    return flow;
}

TEST(MatchStates, EveryReportFromEveryStateLeadsWhereTheTableSays) {
    using S = MatchState;
    using E = MatchEvent;
    // -1: refused there.
    struct Row {
        MatchEvent event;
        // Looked up by the state's enum value, so the columns must keep the enum's order;
        // reordering the enum without the rows would test the wrong pairs.
        int to[7];  // Home, Matchmaking, FlyingIn, Battle, Won, Lost, Returning
    };
    constexpr int H = static_cast<int>(S::Home), M = static_cast<int>(S::Matchmaking),
                  B = static_cast<int>(S::Battle), W = static_cast<int>(S::Won),
                  L = static_cast<int>(S::Lost), R = static_cast<int>(S::Returning),
                  F = static_cast<int>(S::FlyingIn), x = -1;
    // Some reports are taken well outside the usual path: Arrived starts the battle even from
    // Home, and LastEnemyOut wins from every state except Won. GoHome is accepted everywhere, even
    // when already Returning.
    const Row table[] = {
        {E::Start, {M, x, x, x, x, x, x}},
        {E::AllJoined, {x, F, x, x, x, x, x}},
        {E::Arrived, {B, B, B, x, x, x, x}},
        {E::LastEnemyOut, {W, W, W, W, x, W, W}},  // no second victory
        {E::PlayerOut, {L, L, L, L, x, L, L}},     // no defeat after a victory
        {E::Revive, {x, x, x, x, x, B, x}},        // a revive only out of a defeat
        {E::GoHome, {R, R, R, R, R, R, R}},
        {E::ReachedHome, {x, x, x, x, x, x, H}},
    };
    for (const Row& row : table) {
        for (MatchState from : kStates) {
            SCOPED_TRACE(std::string(game::MatchEventName(row.event)) + " in " +
                         game::MatchStateName(from));
            MatchFlow flow = At(from);
            // Created after At has walked its path, so only lines logged by the one report under
            // test are counted.
            testkit::LogCapture log;
            // Revive in Lost reads column 5, which holds Battle: the flow moves and logs nothing.
            // Revive in Won reads column 4, which holds -1: the flow stays in Won and logs one
            // refusal.
            int want = row.to[static_cast<int>(from)];
            bool moved = flow.Report(row.event);
            EXPECT_EQ(moved, want >= 0);
            EXPECT_EQ(flow.state(), want >= 0 ? static_cast<MatchState>(want) : from);
            EXPECT_EQ(flow.isBattle(), flow.state() == S::Battle);
            // A refusal says so once; a move is silent.
            EXPECT_EQ(log.lines().size(), moved ? 0u : 1u);
            if (!moved) {
                EXPECT_TRUE(log.Any(eng::LogLevel::Info, "refused"));
            }
        }
    }
}

TEST(MatchStates, WholeMatchesKeepTheirResultAndCounters) {
    struct Case {
        const char* name;
        std::vector<MatchEvent> events;
        MatchState end;
        MatchResult result;
    } cases[] = {
        {"won",
         {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived, MatchEvent::LastEnemyOut},
         MatchState::Won,
         MatchResult::Won},
        {"lost, revived, won",
         {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived, MatchEvent::PlayerOut,
          MatchEvent::Revive, MatchEvent::LastEnemyOut},
         MatchState::Won,
         MatchResult::Won},
        {"won, then a fall and a revive are refused",
         {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived, MatchEvent::LastEnemyOut,
          MatchEvent::PlayerOut, MatchEvent::Revive},
         MatchState::Won,
         MatchResult::Won},
        {"lost and home",
         {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived, MatchEvent::PlayerOut,
          MatchEvent::GoHome, MatchEvent::ReachedHome},
         MatchState::Home,
         MatchResult::Lost},
        {"revived, still in battle",
         {MatchEvent::Start, MatchEvent::AllJoined, MatchEvent::Arrived, MatchEvent::PlayerOut,
          MatchEvent::Revive},
         MatchState::Battle,
         MatchResult::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::LogCapture log;
        MatchFlow flow;
        // Return values are ignored because one case includes refusals on purpose: after the win,
        // PlayerOut is refused, so the flow never enters Lost and the Revive after it is refused
        // too. In the last case an accepted Revive takes the result from Lost back to None.
        for (MatchEvent e : c.events) flow.Report(e);
        EXPECT_EQ(flow.state(), c.end);
        EXPECT_EQ(flow.result(), c.result);
    }

    // A new match starts its kill count from nothing; the arena's count is the matchmaking's.
    MatchFlow flow = At(MatchState::Returning);
    flow.fire_enemy_number = 3;
    flow.enemy_total_number = 0;
    // The order matters: reaching home must leave the kill count alone, and only the next Start
    // clears it, from 3 to 0.
    ASSERT_TRUE(flow.Report(MatchEvent::ReachedHome));
    EXPECT_EQ(flow.fire_enemy_number, 3) << "the home screen still reads the last match's kills";
    ASSERT_TRUE(flow.Report(MatchEvent::Start));
    EXPECT_EQ(flow.fire_enemy_number, 0);
    // The path to Returning ended in a defeat, so None here shows that Start clears the old result
    // along with the kills.
    EXPECT_EQ(flow.result(), MatchResult::None);
}

}  // namespace
