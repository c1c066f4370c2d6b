/*
 * Holds one constant table of saved settings and the operations that copy its values into the
 * prefs store. The table is built on first use, and lookups by key hand out rows inside it, so a
 * key's type and default come from the same row. The default writer leaves a present key alone,
 * while the panel reset overwrites it. The first-run pass walks the whole table but writes only
 * the rows marked FirstRun; the rest wait for their own writer.
 */
#include "game/data/saved_settings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data_info.h"

namespace game {

namespace {

using Type = SavedSetting::Type;
using Written = SavedSetting::Written;

// The type stays at the struct's Int, and a row that gives no `written` belongs to the first-run
// pass.
SavedSetting Int(const std::string& key, int def, int min, int max, bool nearest,
                 std::string writer, Written written = Written::FirstRun) {
    SavedSetting s;
    s.key = key;
    s.intDefault = def;
    s.min = min;
    s.max = max;
    s.nearest = nearest;
    s.writer = std::move(writer);
    s.written = written;
    return s;
}

// Float rows are marked Later, so the first-run pass skips them and WriteSavedDefault has to be
// called for their key. min and max keep the full int range and mean nothing here.
SavedSetting Float(const std::string& key, float def, float panelReset, std::string writer) {
    SavedSetting s;
    s.key = key;
    s.type = Type::Float;
    s.floatDefault = def;
    s.panelReset = panelReset;
    s.writer = std::move(writer);
    s.written = Written::Later;
    return s;
}

SavedSetting Text(const std::string& key, std::string def, std::string writer, Written written) {
    SavedSetting s;
    s.key = key;
    s.type = Type::Text;
    s.textDefault = std::move(def);
    s.writer = std::move(writer);
    s.written = written;
    return s;
}

std::vector<SavedSetting> MakeTable() {
    // Names for the bare `nearest` argument. For a counter from 0 up, a saved -5 comes back as 0,
    // the nearest bound; a 0-or-1 switch holding 7 comes back to its own default.
    constexpr bool kNearest = true;
    constexpr bool kDefault = false;
    std::vector<SavedSetting> t = {
        Int(DataInfos::TuoLuoSelect, 1, 1, InitData::kShopKeyEnd - 1, kDefault, "SelectUI"),
        // Arenas are checked against the scene files, not a range.
        Int(DataInfos::SceneSelect, 1, INT_MIN, INT_MAX, kDefault, "InitData"),
        Int(DataInfos::Player_total_gold, 0, 0, INT_MAX, kNearest, "MoneyDataChange"),
        Int(DataInfos::Player_total_reward, 0, 0, INT_MAX, kNearest, "MoneyDataChange"),
        Int(DataInfos::Player_level, 1, 1, INT_MAX, kNearest, "GameMainUI::OnSuccessBackHome"),
        Int(DataInfos::Player_Fail_number, 0, 0, INT_MAX, kNearest, "GameMainUI::OnFailBackHome"),
        // A victory shown but not yet collected; the next start pays it.
        Int(DataInfos::Victory_uncollected_gold, 0, 0, INT_MAX, kNearest, "SuccessUI, GameMainUI",
            Written::Later),
        Int(DataInfos::Victory_uncollected_kills, 0, 0, INT_MAX, kNearest, "SuccessUI, GameMainUI",
            Written::Later),
        Int(DataInfos::Skill_zhuangjili, 0, 0, 1, kDefault, "GameMainUI skill offers"),
        Int(DataInfos::Skill_houzuoli, 0, 0, 1, kDefault, "GameMainUI skill offers"),
        Int(DataInfos::Skill_tiji, 0, 0, 1, kDefault, "GameMainUI skill offers"),
        Int(DataInfos::Guide_tuodong, 0, 0, 1, kDefault, "BattleUI drag hint", Written::WhenChosen),
        Int(PlayerDataInfo::data_vibration_state, 1, 0, 1, kDefault, "SetUI"),
        Int(PlayerDataInfo::data_audio_state, 1, 0, 1, kDefault, "SetUI"),
        Int(DataInfos::dataChangeName, 0, 0, INT_MAX, kNearest, "GameMainUI rename",
            Written::Later),
        Int(DataInfos::enemy_number, 1, INT_MIN, INT_MAX, kDefault,
            "AdsManager, TestApplyScenePlayer", Written::Later),
    };
    // 0 not owned, 1 bought, 2 on trial; the first top is the player's from the start.
    for (int n = 1; n < InitData::kShopKeyEnd; ++n)
        t.push_back(Int(DataInfos::ShopKey(n), n == 1 ? 1 : 0, 0, 2, kDefault, "SelectUI"));
    t.push_back(
        Float(DataInfos::player_enemy_li, 3.12f, 3.12f, "GameMainUI::OnTuoLuoInfo, TestApply"));
    // WriteSavedDefault stores 2.6 for this key and WritePanelReset stores 2.1, so the two
    // arguments are not interchangeable.
    t.push_back(
        Float(DataInfos::enemy_player_li, 2.6f, 2.1f, "GameMainUI::OnTuoLuoInfo, TestApply"));
    t.push_back(Float(DataInfos::scene_size, 2.0f, 2.0f, "AdsManager, TestApplyScenePlayer"));
    t.push_back(Text(DataInfos::Player_Name, InitData::kDefaultPlayerName, "GameMainUI rename",
                     Written::FirstRun));
    t.push_back(Text(DataInfos::Language, "", "SetUI", Written::WhenChosen));
    // WhenChosen keeps these keys out of the first-run pass, so they stay absent until something
    // else writes them.
    for (const std::string* ad :
         {&DataInfos::ads_unit_banner, &DataInfos::ads_unit_interstitial,
          &DataInfos::ads_unit_rewarded, &DataInfos::ads_unit_rewarded_interstitial})
        t.push_back(Text(*ad, "", "--prefs-set, for a release build", Written::WhenChosen));
    return t;
}

}  // namespace

const std::vector<SavedSetting>& DefaultSavedSettings() {
    // Filled once, on the first call, and const from then on, so pointers and references to its
    // rows stay valid for the rest of the run.
    static const std::vector<SavedSetting> table = MakeTable();
    return table;
}

// A linear search that stops at the first match: a second row under the same key would never be
// found.
const SavedSetting* FindSavedSetting(std::string_view key) {
    const auto& table = DefaultSavedSettings();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const SavedSetting& s) { return s.key == key; });
    return it == table.end() ? nullptr : &*it;
}

// Callers need no null check, but an unknown key ends the program. A key that comes from input
// belongs in FindSavedSetting.
const SavedSetting& SavedSettingOf(std::string_view key) {
    const SavedSetting* found = FindSavedSetting(key);
    if (!found) {
        eng::Log::Error("SavedSettings", eng::Str("no saved setting ", key));
        std::abort();
    }
    return *found;
}

void WriteSavedDefault(eng::Prefs& prefs, std::string_view key) {
    const SavedSetting& s = SavedSettingOf(key);
    // Presence alone decides: a saved 0 is kept like any other value, and a second call changes
    // nothing.
    if (prefs.HasKey(s.key)) return;
    switch (s.type) {
        case Type::Int:
            prefs.SetInt(s.key, s.intDefault);
            break;
        case Type::Float:
            prefs.SetFloat(s.key, s.floatDefault);
            break;
        case Type::Text:
            prefs.SetString(s.key, s.textDefault);
            break;
    }
}

// There is no HasKey test here, so the reset replaces whatever is saved.
void WritePanelReset(eng::Prefs& prefs, std::string_view key) {
    const SavedSetting& s = SavedSettingOf(key);
    switch (s.type) {
        case Type::Int:
            prefs.SetInt(s.key, s.intDefault);
            break;
        case Type::Float:
            prefs.SetFloat(s.key, s.panelReset);
            break;
        case Type::Text:
            prefs.SetString(s.key, s.textDefault);
            break;
    }
}

void WriteFirstRunDefaults(eng::Prefs& prefs) {
    // On a later start a player at level 7 keeps the 7, while a FirstRun key newly added to the
    // table is still filled in.
    for (const SavedSetting& s : DefaultSavedSettings())
        if (s.written == Written::FirstRun) WriteSavedDefault(prefs, s.key);
}

const char* SavedTypeName(SavedSetting::Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::Text:
            return "text";
    }
    // Reached only by a value outside the enum; each named type returns above.
    return "?";
}

std::string SavedRangeText(const SavedSetting& setting) {
    // INT_MAX as the upper bound means no limit, so it is left out of the text. Only Int rows
    // carry a range worth printing.
    if (setting.max == INT_MAX) return eng::Str(setting.min, " or more");
    return eng::Str(setting.min, " to ", setting.max);
}

}  // namespace game
