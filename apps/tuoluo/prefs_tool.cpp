/*
 * Turns a settings store into JSON text, and a list of typed assignments into writes on a store.
 * Writing takes two steps: ParsePrefs converts and checks the whole list without touching a store,
 * then ApplyPrefs writes the results, so one bad assignment leaves the store as it was.
 * ParsedPrefs carries the numbers between them, and is fit for ApplyPrefs only after ParsePrefs
 * returned true. The dump is also kept in replay headers and compared byte for byte at playback,
 * so its order, number format and indent are part of what a recording relies on.
 */
#include "apps/tuoluo/prefs_tool.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"
#include "engine/prefs/prefs.h"
#include "game/data/data_infos.h"
#include "game/data/saved_settings.h"
#include "game/data/saved_settings_check.h"

namespace app {

namespace {

// The shortest decimal that reads back as the same float, so 2.6f dumps as 2.6 rather than
// as the double nearest to it.
double ShortestFloat(float f) {
    // nlohmann prints a number that is not finite as null, so there are no digits to search for.
    if (!std::isfinite(f)) return f;
    char buf[32];
    // Nine significant digits tell any two floats apart, so the last round matches at the latest.
    // For 2.6f one digit gives "3", which is another float; two give "2.6", which reads back
    // equal, and the loop stops.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    // Read as a double, the short digits print again as 2.6; returning f itself would print
    // 2.5999999046325684.
    return std::strtod(buf, nullptr);
}

game::SavedSetting::Type SavedType(PrefsAssignment::Type type) {
    switch (type) {
        case PrefsAssignment::Type::Int:
            return game::SavedSetting::Type::Int;
        case PrefsAssignment::Type::Float:
            return game::SavedSetting::Type::Float;
        case PrefsAssignment::Type::Text:
            break;
    }
    return game::SavedSetting::Type::Text;
}

}  // namespace

std::string DumpPrefs(const eng::Prefs& prefs) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::vector<eng::Prefs::Entry> all = prefs.All();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (const auto& e : all) {
        switch (e.type) {
            case eng::Prefs::Entry::Type::Int:
                out[e.key] = e.i;
                break;
            case eng::Prefs::Entry::Type::Float:
                // A whole float such as 3.0f prints as 3.0, and the fraction is how SeedStore
                // tells it from an int when it reads the dump back.
                out[e.key] = ShortestFloat(e.f);
                break;
            case eng::Prefs::Entry::Type::Text:
                out[e.key] = e.s;
                break;
        }
    }
    return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ParsePrefs(const std::vector<PrefsAssignment>& set, ParsedPrefs* out, std::string* error) {
    out->set = set;
    // One slot per assignment whatever its type, so index n means the same in all three vectors;
    // slots of another type stay 0.
    out->ints.assign(set.size(), 0);
    out->floats.assign(set.size(), 0);
    for (size_t n = 0; n < set.size(); ++n) {
        const PrefsAssignment& a = set[n];
        const char* text = a.value.c_str();
        char* end = nullptr;
        // strtol and strtof set errno but never clear it: an ERANGE left from before would condemn
        // a good number.
        errno = 0;
        if (!eng::IsValidUtf8(a.key)) {
            *error = "--prefs-set: the key is not valid UTF-8";
            return false;
        }
        // The game would read a known key of another type as 0 and the start-up check would
        // replace it: refuse it here instead.
        if (const game::SavedSetting* known = game::FindSavedSetting(a.key);
            known && known->type != SavedType(a.type)) {
            *error = "--prefs-set " + a.key + ": the game keeps it as " +
                     game::SavedTypeName(known->type) + ", not " +
                     game::SavedTypeName(SavedType(a.type));
            return false;
        }
        if (a.type == PrefsAssignment::Type::Int) {
            long v = std::strtol(text, &end, 10);
            // Refuses an empty value, trailing characters as in "12x", overflow of long, and a
            // number such as 3000000000 that fits a 64-bit long but not an int.
            if (a.value.empty() || *end || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
                *error = "--prefs-set " + a.key + ": \"" + a.value + "\" is not an int";
                return false;
            }
            // The start-up check would put it back at once: refuse it here instead.
            if (const game::SavedSetting* known = game::FindSavedSetting(a.key);
                known && (v < known->min || v > known->max)) {
                *error = "--prefs-set " + a.key + ": " + a.value + " is outside " +
                         game::SavedRangeText(*known);
                return false;
            }
            out->ints[n] = static_cast<int>(v);
        } else if (a.type == PrefsAssignment::Type::Float) {
            float v = std::strtof(text, &end);
            // The finite check is not covered by ERANGE: strtof accepts "inf" and "nan" without an
            // error.
            if (a.value.empty() || *end || errno == ERANGE || !std::isfinite(v)) {
                *error = "--prefs-set " + a.key + ": \"" + a.value + "\" is not a float";
                return false;
            }
            out->floats[n] = v;
        } else if (!eng::IsValidUtf8(a.value)) {
            *error = "--prefs-set " + a.key + ": the text is not valid UTF-8";
            return false;
        } else if (a.key == game::DataInfos::Player_Name) {
            if (std::string problem = game::PlayerNameProblem(a.value); !problem.empty()) {
                *error = "--prefs-set " + a.key + ": \"" + a.value + "\" is " + problem;
                return false;
            }
        }
    }
    return true;
}

// Writes in list order, so of two assignments to one key the later is written last.
void ApplyPrefs(eng::Prefs& prefs, const ParsedPrefs& parsed) {
    for (size_t n = 0; n < parsed.set.size(); ++n) {
        const PrefsAssignment& a = parsed.set[n];
        switch (a.type) {
            case PrefsAssignment::Type::Int:
                prefs.SetInt(a.key, parsed.ints[n]);
                break;
            case PrefsAssignment::Type::Float:
                prefs.SetFloat(a.key, parsed.floats[n]);
                break;
            case PrefsAssignment::Type::Text:
                prefs.SetString(a.key, a.value);
                break;
        }
    }
}

}  // namespace app
