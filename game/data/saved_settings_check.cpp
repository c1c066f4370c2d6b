/*
 * Repairs the saved values in place at start-up, in two passes. The first takes each key by
 * itself: ints are converted if they stand for a whole number and then held to their range, floats
 * must be finite, and the name must pass the same test that new names can be put to. The second
 * uses the repaired numbers to ask whether the chosen top and arena exist and whether the top is
 * owned, so it has to come after the first. Absent keys are left absent, and each replacement is
 * logged with the old value.
 */
#include "game/data/saved_settings_check.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/data_infos.h"
#include "game/data/init_data.h"
#include "game/data/player_data_info.h"
#include "game/flow/player_name.h"

namespace game {

namespace {

using Entry = eng::Prefs::Entry;

// `fallback` must itself lie within min to max, because CheckInt stores it without testing it
// again. With INT_MIN and INT_MAX as bounds, only the type is checked.
struct IntRule {
    std::string key;
    int fallback;
    int min, max;
    // Counters come back to the nearest bound; states and switches to their default.
    bool nearest;
};

// There is no range here: any finite number is kept, negative ones included.
struct FloatRule {
    std::string key;
    float fallback;
};

std::vector<IntRule> IntRules() {
    std::vector<IntRule> rules = {
        {DataInfos::TuoLuoSelect, 1, 1, InitData::kShopKeyEnd - 1, false},
        {DataInfos::SceneSelect, 1, INT_MIN, INT_MAX, false},  // arenas: below
        {DataInfos::Player_total_gold, 0, 0, INT_MAX, true},
        {DataInfos::Player_total_reward, 0, 0, INT_MAX, true},
        {DataInfos::Player_level, 1, 1, INT_MAX, true},
        {DataInfos::Player_Fail_number, 0, 0, INT_MAX, true},
        {DataInfos::Victory_uncollected_gold, 0, 0, INT_MAX, true},
        {DataInfos::Victory_uncollected_kills, 0, 0, INT_MAX, true},
        {DataInfos::Skill_zhuangjili, 0, 0, 1, false},
        {DataInfos::Skill_houzuoli, 0, 0, 1, false},
        {DataInfos::Skill_tiji, 0, 0, 1, false},
        {DataInfos::Guide_tuodong, 0, 0, 1, false},
        {PlayerDataInfo::data_vibration_state, 1, 0, 1, false},
        {PlayerDataInfo::data_audio_state, 1, 0, 1, false},
        {"dataChangeName", 0, 0, INT_MAX, true},
        {"enemy_number", 1, INT_MIN, INT_MAX, false},
    };
    // Only top 1 falls back to 1, bought. For another top a saved 5 becomes 0, not owned.
    for (int n = 1; n < InitData::kShopKeyEnd; ++n)
        rules.push_back({DataInfos::ShopKey(n), n == 1 ? 1 : 0, 0, 2, false});
    return rules;
}

const std::vector<FloatRule> kFloatRules = {
    {"player_enemy_li", 3.12f},
    {"enemy_player_li", 2.6f},
    {"scene_size", 2.0f},
};

// Text for a log line: bytes that are not UTF-8 and control characters as \xNN, and not
// endless.
std::string Printable(std::string_view text) {
    // The limit is tested before each append, so the text can pass it slightly: at 59 bytes a
    // four-byte escape still goes in and makes 63, before the dots.
    constexpr size_t kMax = 60;
    std::string out;
    size_t i = 0;
    while (i < text.size() && out.size() < kMax) {
        // Four bytes is the longest UTF-8 character, so this window is enough to tell whether a
        // valid one starts at i. A later character cut off by the window does not matter, since
        // only 0 is tested.
        size_t valid = eng::Utf8ValidPrefix(text.substr(i, 4));
        auto byte = static_cast<unsigned char>(text[i]);
        if (valid == 0 || byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
            ++i;
            continue;
        }
        // One whole character.
        size_t n = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The lead byte gave the length: 0xC3 starts two bytes, 0xE4 three. Copying them together
        // keeps a character from being split at the limit.
        out.append(text.substr(i, n));
        i += n;
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string Shown(const Entry& e) {
    switch (e.type) {
        case Entry::Type::Int:
            return std::to_string(e.i);
        case Entry::Type::Float:
            return eng::Str(e.f, " (a float)");
        case Entry::Type::Text:
            return "\"" + Printable(e.s) + "\" (text)";
    }
    return "?";
}

// Logs the old value, then stores the new one as an int under the same key, which also changes the
// saved type.
void Replace(eng::Prefs& prefs, const Entry& was, const std::string& why, int value) {
    eng::Log::Warning(
        "InitData", eng::Str("saved ", was.key, " is ", Shown(was), ", ", why, "; using ", value));
    prefs.SetInt(was.key, value);
}

// The whole number a value of another type stands for, if it stands for one exactly.
std::optional<int> AsInt(const Entry& e) {
    if (e.type == Entry::Type::Float) {
        // A double holds INT_MAX exactly. As a float it would round up to 2147483648, and that
        // value would pass the test and overflow the cast.
        double f = e.f;
        if (std::isfinite(f) && f == std::floor(f) && f >= INT_MIN && f <= INT_MAX)
            return static_cast<int>(f);
    } else if (e.type == Entry::Type::Text) {
        int v = 0;
        const char* end = e.s.data() + e.s.size();
        auto [ptr, ec] = std::from_chars(e.s.data(), end, v);
        // The whole text must be used up: "12" gives 12, while "12a" stops before the end and "
        // 12" fails at the space.
        if (ec == std::errc() && ptr == end && !e.s.empty()) return v;
    }
    return std::nullopt;
}

// Type and range; returns the value the game will use, or nullopt when the key is absent.
std::optional<int> CheckInt(eng::Prefs& prefs, const IntRule& rule) {
    const Entry* found = prefs.Lookup(rule.key);
    if (!found) return std::nullopt;
    // A copy, so that the old type and value are still there for the log once the store is
    // written.
    Entry e = *found;
    int value = e.i;
    if (e.type != Entry::Type::Int) {
        std::optional<int> same = AsInt(e);
        value = same.value_or(rule.fallback);
        Replace(prefs, e, "not a whole number", value);
        // Read again so that a range warning shows the converted value. Gold saved as the text
        // "-5" is first stored as the int -5, then logged again and raised to 0.
        e = *prefs.Lookup(rule.key);
    }
    if (value < rule.min || value > rule.max) {
        int sound = rule.nearest ? std::clamp(value, rule.min, rule.max) : rule.fallback;
        // With INT_MAX as the upper bound a value can only be too low, so the message names just
        // the lower one.
        Replace(prefs, e,
                rule.max == INT_MAX ? eng::Str("below ", rule.min)
                                    : eng::Str("outside ", rule.min, " to ", rule.max),
                sound);
        value = sound;
    }
    return value;
}

void CheckFloat(eng::Prefs& prefs, const FloatRule& rule) {
    const Entry* found = prefs.Lookup(rule.key);
    if (!found || (found->type == Entry::Type::Float && std::isfinite(found->f))) return;
    Entry e = *found;
    float value = rule.fallback;
    // An int keeps its number, so 3 becomes 3.0; text and non-finite floats take the fallback.
    if (e.type == Entry::Type::Int) value = static_cast<float>(e.i);
    eng::Log::Warning("InitData", eng::Str("saved ", e.key, " is ", Shown(e),
                                           ", not a finite number; using ", value));
    prefs.SetFloat(e.key, value);
}

void CheckName(eng::Prefs& prefs) {
    const Entry* found = prefs.Lookup(DataInfos::Player_Name);
    if (!found) return;
    Entry e = *found;
    std::string name = InitData::kDefaultPlayerName;
    if (e.type == Entry::Type::Text) {
        std::string problem = PlayerNameProblem(e.s);
        if (problem.empty()) return;
        // The bytes from the first invalid one on are cut before the limit is applied, so
        // LimitPlayerName gets valid UTF-8. If nothing is left, the default name stands.
        std::string sound = LimitPlayerName(e.s.substr(0, eng::Utf8ValidPrefix(e.s)));
        if (!sound.empty()) name = sound;
        eng::Log::Warning("InitData", eng::Str("saved ", e.key, " is ", Shown(e), ", ", problem,
                                               "; using \"", name, "\""));
    } else {
        eng::Log::Warning("InitData", eng::Str("saved ", e.key, " is ", Shown(e),
                                               ", not text; using \"", name, "\""));
    }
    prefs.SetString(e.key, name);
}

}  // namespace

std::string PlayerNameProblem(std::string_view name) {
    if (!eng::IsValidUtf8(name)) return "not valid UTF-8";
    // A name is acceptable only if limiting it changes nothing, so this test follows
    // LimitPlayerName when its rules change.
    if (LimitPlayerName(name) != name) {
        return eng::Str("longer than ", kMaxPlayerNameLength,
                        " characters or holding control characters");
    }
    return {};
}

int SaturatingAdd(int a, int b) {
    // The sum is made in 64 bits, where two ints cannot overflow: INT_MAX + 5000 is computed in
    // full and then clamped to INT_MAX.
    int64_t sum = int64_t{a} + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

void CheckSavedSettings(eng::Engine& engine) {
    eng::Prefs& prefs = engine.prefs();
    std::optional<int> selected;
    std::optional<int> scene;
    for (const IntRule& rule : IntRules()) {
        std::optional<int> value = CheckInt(prefs, rule);
        // These hold the values after repair, or nullopt for an absent key, which skips the
        // matching test below.
        if (rule.key == DataInfos::TuoLuoSelect) selected = value;
        if (rule.key == DataInfos::SceneSelect) scene = value;
    }
    for (const FloatRule& rule : kFloatRules) CheckFloat(prefs, rule);
    CheckName(prefs);

    // Meaning: the top in use must exist and be the player's; the arena must exist.
    if (selected && *selected != 1) {
        std::string why;
        // The range check has already kept the number below kShopKeyEnd, so it names one of the
        // shop rows repaired in the loop above.
        int state = prefs.GetInt(DataInfos::ShopKey(*selected));
        // An empty list would make each top look unknown, so the record test is skipped then. The
        // first reason found is the one logged.
        if (!InitData::cfg_tuoluobase_list.empty() && !InitData::FindTuoLuo(*selected))
            why = "a top without a record";
        else if (!engine.assets().Exists("Tuoluo_prefab/b" + std::to_string(*selected), ".json"))
            why = "a top without a prefab";
        else if (state != 1 && state != 2)
            why = "a top the player does not own";
        if (!why.empty()) Replace(prefs, *prefs.Lookup(DataInfos::TuoLuoSelect), why, 1);
    }
    if (scene && *scene != 1 &&
        !engine.assets().Exists("Scene_prefab/Scene" + std::to_string(*scene), ".json")) {
        eng::Log::Error("InitData", eng::Str("saved ", DataInfos::SceneSelect, " is ", *scene,
                                             ", an arena that does not exist; using 1"));
        prefs.SetInt(DataInfos::SceneSelect, 1);
    }
}

}  // namespace game
