// Process-wide configuration tables keyed by record ID, and the first-run defaults of the saved
// settings. OnInitData runs when the main controller is created; it is safe to call again: a
// table that holds records is not reloaded and a default is written only where its key is
// absent.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "game/data/name_base.h"
#include "game/data/scene_base.h"
#include "game/data/tuoluo_base.h"

namespace eng {
class Engine;
}

namespace game {

class InitData {
public:
    static std::map<int, NameBase> cfg_nameBase_list;
    static std::map<int, TuoLuoBase> cfg_tuoluobase_list;
    static std::map<int, SceneBase> cfg_scenebase_list;  // stays empty

    // Loads "DataConfigs/NameBase" and "DataConfigs/TuoLuoBase" from `engine`'s assets into
    // empty tables and writes the first-run defaults to its saved settings.
    static void OnInitData(eng::Engine& engine);

    // nullptr when the ID has no record.
    static const NameBase* FindName(int id);
    static const TuoLuoBase* FindTuoLuo(int id);

    // Adds a parsed list to its table, in list order; a duplicate ID is reported with `file`
    // and skipped (the first record stays). Returns the number of records added.
    static int AddNames(const std::vector<NameBase>& list, std::string_view file);
    static int AddTuoLuos(const std::vector<TuoLuoBase>& list, std::string_view file);

    // Ownership keys "TuoLuoShopId_" + n are written for n = 1 .. kShopKeyEnd - 1.
    static constexpr int kShopKeyEnd = 20;
    static constexpr const char* kDefaultPlayerName = "输入名字";

    // Empties the tables so a test or tool can load again. The game itself never calls it.
    static void ClearTables();
};

}  // namespace game
