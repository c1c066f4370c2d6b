// One spinning top of the "DataConfigs/TuoLuoBase" table: what the shop sells and what the
// player's top copies into the collision forces when it is built.
#pragma once

#include <string>

namespace game {

struct TuoLuoBase {
    int ID = 0;
    std::string Name;
    std::string Name_en;      // shown when the game speaks English
    int Start = 0;            // star grade, the shop's "c_star" page
    std::string Color;        // six hex digits, no '#'
    int Gold = 0;             // price
    float PlayerForce = 0.f;  // -> "player_enemy_li"
    float EnemyForce = 0.f;   // -> "enemy_player_li"
    float Star1 = 0.f;        // impact rating 0..5
    float Star2 = 0.f;        // recoil rating 0..5
};

}  // namespace game
