// The owner of a match: where it stands, its counters and its result. Every piece of the game
// that moves a match on (the start button, the camera's arrival, the last enemy's death, a fall,
// a revive, the ways home) reports here; a move that makes no sense is refused with one log line.
#pragma once

namespace game {

enum class MatchState { Home, Matchmaking, FlyingIn, Battle, Won, Lost, Returning };

// What happened, as the game reports it.
enum class MatchEvent {
    Start,         // the start button: matchmaking begins
    AllJoined,     // every enemy is in: the camera flies into the arena
    Arrived,       // the camera is over the arena: the battle runs
    LastEnemyOut,  // victory
    PlayerOut,     // defeat, by a fall or by giving up
    Revive,        // a second chance after a defeat
    GoHome,        // a result window's way home
    ReachedHome,   // the home screen is back
};

enum class MatchResult { None, Won, Lost };

const char* MatchStateName(MatchState state);
const char* MatchEventName(MatchEvent event);

class MatchFlow {
public:
    MatchState state() const { return state_; }
    MatchResult result() const { return result_; }
    // The battle behaviours (steering, enemy contacts, roaming) run only while this holds.
    bool isBattle() const { return state_ == MatchState::Battle; }
    // Won or lost: a result window belongs on screen.
    bool settled() const { return state_ == MatchState::Won || state_ == MatchState::Lost; }

    // Where `event` leads from `from`; false when it makes no sense there.
    static bool Next(MatchState from, MatchEvent event, MatchState& to);
    // Moves on, or logs one line and stays.
    bool Report(MatchEvent event);

    int enemy_total_number = 0;  // enemies still in the arena
    int fire_enemy_number = 0;   // knock-outs credited to the player this match

private:
    MatchState state_ = MatchState::Home;
    MatchResult result_ = MatchResult::None;
};

}  // namespace game
