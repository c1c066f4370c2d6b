/*
 * Fills the static name and top tables from configuration texts and gives a fresh save its
 * starting values. OnInitData works on the bound engine, so one must be alive before it is called.
 * For each table that is still empty it loads and parses the text, then adds the records by ID;
 * after that it writes the missing settings and has the saved ones checked. Lookups afterwards
 * read the tables through FindName and FindTuoLuo.
 */
#include "game/data/init_data.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/data_engine.h"
#include "game/data/data_infos.h"
#include "game/data/json_configs.h"
#include "game/data/player_data_info.h"
#include "game/data/saved_settings_check.h"

namespace game {

std::map<int, NameBase> InitData::cfg_nameBase_list;
std::map<int, TuoLuoBase> InitData::cfg_tuoluobase_list;
std::map<int, SceneBase> InitData::cfg_scenebase_list;

namespace {

constexpr const char* kNamePath = "DataConfigs/NameBase";
constexpr const char* kTuoLuoPath = "DataConfigs/TuoLuoBase";

template <class T>
int AddAll(std::map<int, T>& table, const std::vector<T>& list, std::string_view file) {
    int added = 0;
    for (const T& rec : list) {
        // emplace changes nothing when the ID is taken, and its second member reports that. IDs 1,
        // 2, 2 give two records, one error line and a return value of 2.
        if (!table.emplace(rec.ID, rec).second) {
            eng::Log::Error("InitData", eng::Str(file, ": duplicate ID ", rec.ID, ", skipped"));
            continue;
        }
        ++added;
    }
    return added;
}

// An absent text leaves the table empty without an error; the steps after it still run.
std::optional<JsonConfigs> LoadConfigs(eng::Engine& engine, const char* path,
                                       JsonConfigs::Need need) {
    std::optional<std::string> text = engine.assets().LoadText(path);
    if (!text) {
        eng::Log::Error("InitData", engine.assets().FullPath(path, ".json") + " is missing");
        return std::nullopt;
    }
    // Malformed text still yields a value, with its lists empty or partly filled, so nullopt from
    // this function means only that the text was missing.
    return JsonConfigs::Parse(*text, engine.assets().FullPath(path, ".json"), need);
}

// Tests for the key and not for its value, so a stored 0, such as sound switched off, survives the
// next start.
void DefaultInt(eng::Prefs& prefs, const std::string& key, int value) {
    if (!prefs.HasKey(key)) prefs.SetInt(key, value);
}

// The records the game looks up: of n names it draws ids 1 .. n-2 (at least 1) for the
// enemies, and a name drawn but not in the table leaves an enemy without one.
void CheckNames(eng::Engine& engine) {
    int records = static_cast<int>(InitData::cfg_nameBase_list.size());
    // Ten records check IDs 1 to 8. With two or fewer, including an empty table, ID 1 is still
    // checked.
    for (int id = 1; id <= std::max(1, records - 2); ++id) {
        if (InitData::FindName(id)) continue;
        eng::Log::Error("InitData",
                        eng::Str(engine.assets().FullPath(kNamePath, ".json"),
                                 " has no name with ID ", id, ", which the enemies draw from"));
        // One gap is enough to report; stopping here keeps an empty or badly numbered table from
        // filling the log.
        return;
    }
}

}  // namespace

int InitData::AddNames(const std::vector<NameBase>& list, std::string_view file) {
    return AddAll(cfg_nameBase_list, list, file);
}

int InitData::AddTuoLuos(const std::vector<TuoLuoBase>& list, std::string_view file) {
    return AddAll(cfg_tuoluobase_list, list, file);
}

void InitData::OnInitData() {
    eng::Engine& engine = DataEngine();
    // Emptiness is the only sign that a table has not been loaded, so a load that added nothing is
    // tried again on the next call.
    if (cfg_nameBase_list.empty()) {
        if (auto cfg = LoadConfigs(engine, kNamePath, JsonConfigs::Need::NameBase)) {
            AddNames(cfg->NameBase, kNamePath);
            CheckNames(engine);
        }
    }
    if (cfg_tuoluobase_list.empty())
        if (auto cfg = LoadConfigs(engine, kTuoLuoPath, JsonConfigs::Need::TuoLuoBase))
            AddTuoLuos(cfg->TuoLuoBase, kTuoLuoPath);

    eng::Prefs& prefs = engine.prefs();
    // Covers tops 1 to 19. Top 1 starts as bought because TuoLuoSelect defaults to 1 just below,
    // so a new player owns the selected top.
    for (int n = 1; n < kShopKeyEnd; ++n) DefaultInt(prefs, DataInfos::ShopKey(n), n == 1 ? 1 : 0);
    DefaultInt(prefs, DataInfos::TuoLuoSelect, 1);
    DefaultInt(prefs, DataInfos::SceneSelect, 1);
    DefaultInt(prefs, DataInfos::Player_total_gold, 0);
    DefaultInt(prefs, DataInfos::Player_total_reward, 0);
    if (!prefs.HasKey(DataInfos::Player_Name))
        prefs.SetString(DataInfos::Player_Name, kDefaultPlayerName);
    DefaultInt(prefs, DataInfos::Player_level, 1);
    DefaultInt(prefs, DataInfos::Player_Fail_number, 0);
    DefaultInt(prefs, PlayerDataInfo::data_vibration_state, 1);
    DefaultInt(prefs, PlayerDataInfo::data_audio_state, 1);
    DefaultInt(prefs, DataInfos::Skill_zhuangjili, 0);
    DefaultInt(prefs, DataInfos::Skill_houzuoli, 0);
    DefaultInt(prefs, DataInfos::Skill_tiji, 0);
    // Comes last so that the check finds every key above already present.
    CheckSavedSettings(engine);
}

const NameBase* InitData::FindName(int id) {
    auto it = cfg_nameBase_list.find(id);
    // The pointer leads into the map itself. Adding records does not move existing map entries, so
    // it stays valid until ClearTables or another erase removes the record.
    return it == cfg_nameBase_list.end() ? nullptr : &it->second;
}

const TuoLuoBase* InitData::FindTuoLuo(int id) {
    auto it = cfg_tuoluobase_list.find(id);
    return it == cfg_tuoluobase_list.end() ? nullptr : &it->second;
}

// Pointers handed out by FindName and FindTuoLuo dangle after this. Saved settings are not
// touched, and the next OnInitData loads both texts again.
void InitData::ClearTables() {
    cfg_nameBase_list.clear();
    cfg_tuoluobase_list.clear();
    cfg_scenebase_list.clear();
}

}  // namespace game
