// Support tools over the saved settings: dump as JSON, set typed values.
#pragma once

#include <string>
#include <vector>

#include "apps/tuoluo/options.h"

namespace eng {
class Prefs;
}

namespace app {

// Every saved setting as one JSON object sorted by key; bytes that are not UTF-8 show as
// U+FFFD.
std::string DumpPrefs(const eng::Prefs& prefs);

struct ParsedPrefs {
    std::vector<PrefsAssignment> set;
    std::vector<int> ints;
    std::vector<float> floats;
};
// Checks every assignment before anything is written: numbers that parse, text that is
// UTF-8 and within its field's limit. False with a message naming the bad one.
bool ParsePrefs(const std::vector<PrefsAssignment>& set, ParsedPrefs* out, std::string* error);
// Sets every parsed assignment.
void ApplyPrefs(eng::Prefs& prefs, const ParsedPrefs& parsed);

}  // namespace app
