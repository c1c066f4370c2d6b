// What a replay says about the run it came from, and whether this program can play it: the
// program's version, the seed, the screen, the saved settings at the start (as --prefs-dump
// prints them), the ad network's settings file and a hash of every data file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace app {

struct ReplayHeader {
    std::string version;  // the recording program's
    uint64_t seed = 1;
    int width = 0, height = 0;  // drawable pixels
    bool windowed = false;
    std::string prefs;                        // the saved settings as --prefs-dump prints them
    std::optional<std::string> adsJson;       // the data directory's ads.json, when there was one
    std::map<std::string, std::string> data;  // data file (relative path) -> hash

    std::string ToJson() const;
    // False with *error when the text is not a header of this program.
    static bool FromJson(const std::string& text, ReplayHeader* out, std::string* error);
};

// This program's version.
std::string ProgramVersion();
// Hashes of the data files under assetsDir (every .json file, by path relative to it).
std::map<std::string, std::string> HashDataFiles(const std::string& assetsDir);
// "" when `recorded` can be played with this program and these data files; else why not.
std::string ReplayRefusal(const ReplayHeader& recorded, const std::string& assetsDir);

}  // namespace app
