// The saved settings in one table: every key the game keeps, its type, first-run default, the
// range the start-up check holds it to and who writes it. First-run defaults, the start-up
// check, the tuning panels and the prefs tools read it; nothing else spells a key or a default.
// Key names come from DataInfos and PlayerDataInfo; "TuoLuoShopId_" + n is one row per top.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Prefs;
}

namespace game {

struct SavedSetting {
    enum class Type { Int, Float, Text };
    enum class Written {
        FirstRun,   // InitData::OnInitData, when absent
        Later,      // by its writer when it is first needed, when absent
        WhenChosen  // absent until the player chooses
    };

    std::string key;
    Type type = Type::Int;
    Written written = Written::FirstRun;
    int intDefault = 0;
    float floatDefault = 0;
    std::string textDefault;
    // Ints only: the start-up check's range. Out of range comes back to the nearest bound
    // (counters) or to the default (states and switches).
    int min = INT_MIN;
    int max = INT_MAX;
    bool nearest = false;
    // Floats only: what the developer panel's reset writes (the recoil panel has long reset
    // to a value of its own).
    float panelReset = 0;
    std::string writer;
};

// Every saved setting, shop rows included, in the order the start-up check visits them.
const std::vector<SavedSetting>& DefaultSavedSettings();
// The row of `key`; nullptr for a key the game does not keep.
const SavedSetting* FindSavedSetting(std::string_view key);
// The row of `key`, which must be in the table (a programming error otherwise: logged, abort).
const SavedSetting& SavedSettingOf(std::string_view key);

// Writes the default of `key` when the key is absent.
void WriteSavedDefault(eng::Prefs& prefs, std::string_view key);
// The developer panel's reset: the panel's value for floats, the default for the rest.
void WritePanelReset(eng::Prefs& prefs, std::string_view key);
// Writes every first-run default that is absent.
void WriteFirstRunDefaults(eng::Prefs& prefs);

const char* SavedTypeName(SavedSetting::Type type);
// An int row's range as a reader writes it: "0 to 2", "1 or more".
std::string SavedRangeText(const SavedSetting& setting);

}  // namespace game
