#include "apps/tuoluo/replay_header.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "tuoluo_version.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::string Fnv1a64Hex(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

std::string ProgramVersion() {
    return TUOLUO_VERSION;
}

std::string ReplayHeader::ToJson() const {
    nlohmann::ordered_json j;
    j["program"] = "tuoluo";
    j["version"] = version;
    j["seed"] = seed;
    j["drawable"] = {width, height};
    j["windowed"] = windowed;
    j["prefs"] = prefs;
    j["ads_json"] = adsJson ? nlohmann::ordered_json(*adsJson) : nlohmann::ordered_json();
    j["data"] = data;
    return j.dump(1);
}

bool ReplayHeader::FromJson(const std::string& text, ReplayHeader* out, std::string* error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto bad = [&](const std::string& what) {
        *error = "the replay's head is damaged: " + what;
        return false;
    };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    if (j.value("program", "") != "tuoluo") return bad("not recorded by this game");
    const auto& version = j["version"];
    const auto& seed = j["seed"];
    const auto& drawable = j["drawable"];
    const auto& prefs = j["prefs"];
    const auto& ads = j["ads_json"];
    const auto& data = j["data"];
    if (!version.is_string()) return bad("no version");
    if (!seed.is_number_unsigned()) return bad("no seed");
    if (!drawable.is_array() || drawable.size() != 2 || !drawable[0].is_number_integer() ||
        !drawable[1].is_number_integer())
        return bad("no screen size");
    int w = drawable[0].get<int>(), h = drawable[1].get<int>();
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return bad("a screen size out of range");
    if (!prefs.is_string()) return bad("no saved settings");
    if (!ads.is_null() && !ads.is_string()) return bad("ads_json is neither text nor null");
    if (!data.is_object()) return bad("no data file hashes");
    ReplayHeader r;
    for (const auto& [file, hash] : data.items()) {
        if (!hash.is_string()) return bad("the hash of " + file + " is not text");
        r.data[file] = hash.get<std::string>();
    }
    r.version = version.get<std::string>();
    r.seed = seed.get<uint64_t>();
    r.width = w, r.height = h;
    r.windowed = j.value("windowed", false);
    r.prefs = prefs.get<std::string>();
    if (ads.is_string()) r.adsJson = ads.get<std::string>();
    *out = std::move(r);
    return true;
}

std::map<std::string, std::string> HashDataFiles(const std::string& assetsDir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out[fs::relative(it->path(), assetsDir).generic_string()] = Fnv1a64Hex(bytes);
    }
    return out;
}

std::string ReplayRefusal(const ReplayHeader& recorded, const std::string& assetsDir) {
    if (recorded.version != ProgramVersion())
        return "the replay was recorded by version " + recorded.version + " of the game; this is " +
               ProgramVersion() + ", and a replay plays only in the version that recorded it";
    std::map<std::string, std::string> here = HashDataFiles(assetsDir);
    std::vector<std::string> differ;
    for (const auto& [file, hash] : recorded.data) {
        auto it = here.find(file);
        if (it == here.end())
            differ.push_back(file + " is missing here");
        else if (it->second != hash)
            differ.push_back(file + " differs");
    }
    for (const auto& [file, hash] : here)
        if (!recorded.data.count(file)) differ.push_back(file + " was not in the recording");
    if (differ.empty()) return "";
    std::string why = "the replay was recorded with other data files: " + differ.front();
    if (differ.size() > 1) why += " (and " + std::to_string(differ.size() - 1) + " more)";
    return why;
}

}  // namespace app
