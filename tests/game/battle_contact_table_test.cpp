// The table of contact rules: who touching which tag does what, and when the battle flag matters.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/contact_rules.h"

namespace {

using game::ContactRule;
using game::ContactSide;

TEST(ContactTable, EachSideAndTagFindsItsRuleOnlyWhenItMayAct) {
    struct Case {
        ContactSide side;
        const char* tag;
        ContactRule inBattle;
        ContactRule outsideBattle;
    } cases[] = {
        {ContactSide::EnemyTop, "Player", ContactRule::HitPlayer, ContactRule::None},
        {ContactSide::EnemyTop, "enemy", ContactRule::HitEnemy, ContactRule::None},
        {ContactSide::EnemyTop, "plane", ContactRule::FallOut, ContactRule::None},
        {ContactSide::EnemyTop, "weiqiang", ContactRule::HitWall, ContactRule::None},
        {ContactSide::EnemyTop, "buff", ContactRule::TakeBuff, ContactRule::None},
        // The player's top has no rule for an enemy: the enemy's rule pushes both.
        {ContactSide::PlayerTop, "enemy", ContactRule::None, ContactRule::None},
        {ContactSide::PlayerTop, "plane", ContactRule::PlayerLoses, ContactRule::PlayerLoses},
        {ContactSide::PlayerTop, "weiqiang", ContactRule::PlayerLoses, ContactRule::PlayerLoses},
        {ContactSide::PlayerTop, "buff", ContactRule::PlayerTakesBuff,
         ContactRule::PlayerTakesBuff},
        // Tags are matched exactly; the arena floor and untagged things have no rule.
        {ContactSide::EnemyTop, "Plane", ContactRule::None, ContactRule::None},
        {ContactSide::EnemyTop, "floor", ContactRule::None, ContactRule::None},
        {ContactSide::EnemyTop, "", ContactRule::None, ContactRule::None},
        {ContactSide::PlayerTop, "", ContactRule::None, ContactRule::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side == ContactSide::EnemyTop ? "enemy" : "player") + " on '" +
                     c.tag + "'");
        EXPECT_EQ(game::RuleForContact(c.side, c.tag, true), c.inBattle);
        EXPECT_EQ(game::RuleForContact(c.side, c.tag, false), c.outsideBattle);
    }
}

TEST(ContactTable, OnlyAnEnemyTopInABattleIsThrownByATrigger) {
    EXPECT_EQ(game::RuleForTrigger(ContactSide::EnemyTop, true), ContactRule::ThrownByPad);
    EXPECT_EQ(game::RuleForTrigger(ContactSide::EnemyTop, false), ContactRule::None);
    EXPECT_EQ(game::RuleForTrigger(ContactSide::PlayerTop, true), ContactRule::None);
}

}  // namespace
