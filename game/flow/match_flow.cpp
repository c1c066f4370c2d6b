/*
 * Moves a match from state to state by fixed rules. Report() asks Next() where an event leads, and
 * only on a yes stores the new state and brings the result and the knock-out counter in line with
 * it. Next() is static and keeps nothing, so the rules can be asked without moving a match. A
 * refused event changes no member and leaves one log line naming the event and the state.
 */
#include "game/flow/match_flow.h"

#include <string>

#include "engine/core/log.h"

namespace game {

const char* MatchStateName(MatchState state) {
    switch (state) {
        case MatchState::Home:
            return "Home";
        case MatchState::Matchmaking:
            return "Matchmaking";
        case MatchState::FlyingIn:
            return "FlyingIn";
        case MatchState::Battle:
            return "Battle";
        case MatchState::Won:
            return "Won";
        case MatchState::Lost:
            return "Lost";
        case MatchState::Returning:
            return "Returning";
    }
    // Reached only by a value outside the enum; having no default case lets the compiler warn when
    // a new state is not named here.
    return "?";
}

const char* MatchEventName(MatchEvent event) {
    switch (event) {
        case MatchEvent::Start:
            return "Start";
        case MatchEvent::AllJoined:
            return "AllJoined";
        case MatchEvent::Arrived:
            return "Arrived";
        case MatchEvent::LastEnemyOut:
            return "LastEnemyOut";
        case MatchEvent::PlayerOut:
            return "PlayerOut";
        case MatchEvent::Revive:
            return "Revive";
        case MatchEvent::GoHome:
            return "GoHome";
        case MatchEvent::ReachedHome:
            return "ReachedHome";
    }
    return "?";
}

// Writes `to` even when it refuses: Revive from Home sets Battle and returns false. Read `to` only
// after a true.
bool MatchFlow::Next(MatchState from, MatchEvent event, MatchState& to) {
    using S = MatchState;
    switch (event) {
        case MatchEvent::Start:
            to = S::Matchmaking;
            return from == S::Home;
        case MatchEvent::AllJoined:
            to = S::FlyingIn;
            return from == S::Matchmaking;
        case MatchEvent::Arrived:
            // A flight without matchmaking (a developer's or a test's) still opens the battle.
            to = S::Battle;
            return from == S::Home || from == S::Matchmaking || from == S::FlyingIn;
        case MatchEvent::LastEnemyOut:
            to = S::Won;
            // Only a repeated victory is refused. From Lost the event is accepted and turns the
            // defeat into a win.
            return from != S::Won;
        case MatchEvent::PlayerOut:
            // A second fall while the defeat window is up shows it again.
            to = S::Lost;
            return from != S::Won;
        case MatchEvent::Revive:
            to = S::Battle;
            return from == S::Lost;
        case MatchEvent::GoHome:
            // A way home always works: the player must never be stranded in a match.
            to = S::Returning;
            return true;
        case MatchEvent::ReachedHome:
            to = S::Home;
            return from == S::Returning;
    }
    return false;
}

bool MatchFlow::Report(MatchEvent event) {
    // A local copy, because Next() writes its output on a refusal too; passing state_ itself would
    // move the match anyway.
    MatchState to = state_;
    if (!Next(state_, event, to)) {
        eng::Log::Info("MatchFlow", std::string("refused ") + MatchEventName(event) + " in " +
                                        MatchStateName(state_));
        return false;
    }
    state_ = to;
    if (event == MatchEvent::Start) {
        result_ = MatchResult::None;
        fire_enemy_number = 0;
    }
    // The result follows the state just entered. Returning and Home leave it alone, so after Won,
    // GoHome and ReachedHome it still reads Won, until the next Start clears it.
    if (to == MatchState::Won) result_ = MatchResult::Won;
    if (to == MatchState::Lost) result_ = MatchResult::Lost;
    // Matters for a revive: going from Lost back to Battle drops the defeat.
    if (to == MatchState::Battle) result_ = MatchResult::None;
    return true;
}

}  // namespace game
