// An arena record. Part of the table format only: no table of it is ever filled; the arena in
// use comes from the saved "SceneSelect".
#pragma once

#include <string>

namespace game {

struct SceneBase {
    int ID = 0;
    std::string Name;
    std::string Icon;
    int Price = 0;
};

}  // namespace game
