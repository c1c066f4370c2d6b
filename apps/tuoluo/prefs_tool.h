// Support tools over the saved settings: dump as JSON, set typed values.
#pragma once

#include <string>
#include <vector>

#include "apps/tuoluo/options.h"

namespace eng {
class Prefs;
}

namespace app {

// Every saved setting as one JSON object sorted by key.
std::string DumpPrefs(const eng::Prefs& prefs);
// Applies every assignment or none: false with a message naming the bad one.
bool ApplyPrefs(eng::Prefs& prefs, const std::vector<PrefsAssignment>& set, std::string* error);

}  // namespace app
