// One enemy display name of the "DataConfigs/NameBase" table.
#pragma once

#include <string>

namespace game {

struct NameBase {
    int ID = 0;
    std::string Name_zh;
    std::string Name_en;  // shown when the game speaks English
};

}  // namespace game
