// The command line of the game program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/late_clip.h"
#include "engine/platform/platform.h"

namespace app {

struct PrefsAssignment {
    std::string key;
    enum class Type { Int, Float, Text } type = Type::Int;
    std::string value;
};

struct Options {
    bool headless = false;
    bool gles = false;
    bool dev = false;                // developer tools: tuning panels, debug keys, scene switcher
    std::optional<uint64_t> frames;  // stop after this many frames
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;  // empty: the platform's default
    std::string screenshot;
    int autoplay = 0;
    bool prefsDump = false;
    std::vector<PrefsAssignment> prefsSet;
    std::string uiGallery;
    std::string prefabGallery;
    std::string fontPath;  // empty: the system's CJK font
    // Window size in points (headless: the drawable in pixels); 0: the default.
    int width = 0, height = 0;
    std::optional<eng::EdgeInsets> safeArea;  // pixels, as a notched phone reports them
    bool verbose = false;      // every log line on the terminal, not only warnings and errors
    std::string record;        // write a replay of this run here
    std::string replay;        // play this replay back instead of a run of its own
    std::string autoplayJson;  // one JSON line per bot match
    std::string autoplayAds = "never";    // the bot's rewarded-video policy: never | always
    std::string autoplaySkill = "offer";  // offer (as offered) | none | zjl | hzl | tj
    std::string language;                 // --lang: zh | en for this run; empty: chosen
    std::optional<std::vector<std::string>> locales;  // --locales: instead of the system's
    // Set by a web page, not the command line: sound clips it fetches after the start.
    std::vector<eng::LateClip> lateClips;
    bool help = false;
    bool version = false;
};

// Parses argv; false with a one-line message in *error on a bad argument.
bool ParseOptions(int argc, char** argv, Options* out, std::string* error);
std::string UsageText();
// $XDG_DATA_HOME/tuoluo, else ~/.local/share/tuoluo, else ./tuoluo-data.
std::string DefaultDataDir();

}  // namespace app
