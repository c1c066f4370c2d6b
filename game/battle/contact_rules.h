// What happens when a top begins touching something: the table of rules, read by the tops'
// contact hooks, and the steps several rules share (push directions, growth, the stop-all).
#pragma once

#include <string_view>

#include "engine/core/object.h"

namespace eng {
class Engine;
}

namespace game {

enum class ContactSide { PlayerTop, EnemyTop };

// What a rule does; the top's component carries it out.
enum class ContactRule {
    None,
    HitPlayer,        // enemy: pushed off the player's top, which recoils; stunned; sparks
    HitEnemy,         // enemy: both pushed apart and stunned
    FallOut,          // enemy: dead, gone at once
    HitWall,          // enemy: dead, thrown over the wall, hidden a moment later
    ThrownByPad,      // enemy: dead, thrown up and out of the arena, hidden a moment later
    TakeBuff,         // enemy: grows without limit, the power-up is gone
    PlayerLoses,      // player: the match is lost
    PlayerTakesBuff,  // player: grows up to its limit, more impact and less recoil
};

struct ContactRow {
    ContactSide side;
    std::string_view tag;  // the other collider's tag; empty for any trigger volume
    bool battleOnly;       // acts only while the battle flag is on
    ContactRule rule;
};

// A collider has one tag, so at most one row applies to a contact.
inline constexpr ContactRow kContactRules[] = {
    {ContactSide::EnemyTop, "Player", true, ContactRule::HitPlayer},
    {ContactSide::EnemyTop, "enemy", true, ContactRule::HitEnemy},
    {ContactSide::EnemyTop, "plane", true, ContactRule::FallOut},
    {ContactSide::EnemyTop, "weiqiang", true, ContactRule::HitWall},
    {ContactSide::EnemyTop, "buff", true, ContactRule::TakeBuff},
    {ContactSide::EnemyTop, "", true, ContactRule::ThrownByPad},
    // The player's rules act outside a battle too: the top can fall off on the home screen.
    {ContactSide::PlayerTop, "plane", false, ContactRule::PlayerLoses},
    {ContactSide::PlayerTop, "weiqiang", false, ContactRule::PlayerLoses},
    {ContactSide::PlayerTop, "buff", false, ContactRule::PlayerTakesBuff},
};

// The rule for `side` beginning to touch a collider tagged `tag`, or None.
ContactRule RuleForContact(ContactSide side, std::string_view tag, bool battle);
// The rule for `side` entering a trigger volume, whatever its tag, or None.
ContactRule RuleForTrigger(ContactSide side, bool battle);

// A knock-out credited to the player or a power-up: 0.35 bigger per axis, and this much more impact
// and less recoil for the rest of the match.
inline constexpr float kGrowthStep = 0.35f;
inline constexpr float kGrowthBonus = 0.12f;
// The player's top stops growing once its scale reaches this (the last step may pass it).
inline constexpr float kPlayerGrowthLimit = 4;

// From the contact point away from the other party, over the ground: y dropped, normalised.
eng::Vec3 HorizontalPush(eng::Vec3 position, eng::Vec3 contact);

// Grows the player's top by one step while its local scale x is below the limit.
void GrowPlayerTop(eng::Obj top);
// Grows any top by one step, without limit.
void GrowTop(eng::Obj top);

// Stops every engine move and delayed call, the camera's and other tops' included.
void StopAll(eng::Engine& engine);

}  // namespace game
