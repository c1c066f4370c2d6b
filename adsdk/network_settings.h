// How the simulated ad network behaves. Read from "ads.json" in the data directory when it is
// there (see adsdk/README.md); every field is optional.
#pragma once

#include <string>
#include <vector>

namespace ads {

// What happens to a full-screen ad shown without a window, where nobody can press close.
enum class ShowOutcome {
    Earn,        // watched to the end: the reward (rewarded kinds), then the closed notice
    CloseEarly,  // closed before the end: the closed notice only
    FailToShow,  // the full-screen-content-failed notice
};

struct NetworkSettings {
    double fillRate = 1.0;         // chance that a load is served, 0..1
    double loadLatency = 1.0;      // seconds of game time from request to result
    double showFailureRate = 0.0;  // chance that showing a full-screen ad fails, 0..1
    ShowOutcome headlessOutcome = ShowOutcome::Earn;
    double countdownSeconds = 5.0;  // windowed: how long before closing earns the reward
    double expirySeconds = 3600.0;  // a loaded full-screen ad can be shown for this long

    // Fields absent from the text keep their current values. Each field is checked on its
    // own: a bad one is ignored and named in *problems (one line each), as is a key that is no
    // field; the valid ones are kept. Text that is no JSON object changes nothing.
    static NetworkSettings FromJson(const std::string& text, std::vector<std::string>* problems,
                                    const NetworkSettings& base);
    static NetworkSettings FromJson(const std::string& text, std::vector<std::string>* problems);
    // "<dataDir>/ads.json" when the file exists (errors go to the log), else the defaults.
    static NetworkSettings LoadFromDataDir(const std::string& dataDir);
};

const char* ShowOutcomeName(ShowOutcome outcome);

}  // namespace ads
