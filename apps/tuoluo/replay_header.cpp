/*
 * Writes the JSON header of a replay, reads it back and decides whether this program may play the
 * recording. ToJson and FromJson have to agree on the keys, so a new field belongs in both, and in
 * the list given to CheckKeys. FromJson carries on past most problems but reports the first one.
 * ReplayRefusal works on a header that was read successfully: it compares the version, then hashes
 * the local data files again and compares them with the recorded hashes.
 */
#include "apps/tuoluo/replay_header.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/json_parse.h"
#include "engine/assets/json_reader.h"
#include "engine/core/files.h"
#include "tuoluo_version.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The multiplication wraps modulo 2^64, and the result is padded to 16 hex digits. Recorded hashes
// are compared as text, so a change to a constant or to the format makes existing recordings look
// as if their data differed.
std::string Fnv1a64Hex(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // the hash would depend on the platform.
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
    // Kept as a string holding JSON text, not as a nested object: SeedStore compares it byte for
    // byte with a new dump.
    j["prefs"] = prefs;
    // No ads.json becomes null, which stays distinct from an empty file, written as "".
    j["ads_json"] = adsJson ? nlohmann::ordered_json(*adsJson) : nlohmann::ordered_json();
    j["data"] = data;
    // Every text here is checked UTF-8 by now; replacing a stray byte still beats no replay.
    return j.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ReplayHeader::FromJson(const std::string& text, ReplayHeader* out, std::string* error) {
    nlohmann::json j = eng::ParseJson(text).value;
    auto bad = [&](const std::string& what) {
        *error = "the replay's head is damaged: " + what;
        return false;
    };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    // Read with the common field policy; the first problem is the one the refusal names.
    std::string first;
    const eng::JsonReader reader("", "", [&](const eng::JsonProblem& p) {
        if (first.empty()) first = p.Line();
    });
    reader.CheckKeys(
        j, {"program", "version", "seed", "drawable", "windowed", "prefs", "ads_json", "data"});
    if (reader.String(j, "program") != "tuoluo" && first.empty())
        return bad("not recorded by this game");
    // Every field but `windowed` and `ads_json` is written by every recording.
    for (const char* key : {"version", "seed", "drawable", "prefs", "data"})
        if (!reader.Value(j, key) && first.empty()) first = std::string("no \"") + key + "\"";

    // Filled aside and moved to *out only at the end, so a refused header leaves the caller's
    // object as it was.
    ReplayHeader r;
    r.version = reader.String(j, "version");
    if (const nlohmann::json* seed = reader.Value(j, "seed")) {
        // The parser marks a whole number as unsigned only when it has no minus sign: -1 and 1.5
        // are refused, while the full 64-bit range is kept.
        if (seed->is_number_unsigned())
            r.seed = seed->get<uint64_t>();
        else
            reader.Mismatch("seed", "a whole number from 0");
    }
    if (const nlohmann::json* drawable = reader.Value(j, "drawable")) {
        // 0 stands for an unusable side, which works because a valid one is at least 1: [1280, 0]
        // is refused as a whole.
        auto side = [&](size_t i) {
            const nlohmann::json& v = (*drawable)[i];
            return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= 16384
                       ? static_cast<int>(v.get<int64_t>())
                       : 0;
        };
        // The size is tested before side() runs, since indexing a const JSON array past its end is
        // undefined.
        if (drawable->is_array() && drawable->size() == 2 && side(0) && side(1)) {
            r.width = side(0);
            r.height = side(1);
        } else {
            reader.Mismatch("drawable", "two whole numbers from 1 to 16384");
        }
    }
    r.windowed = reader.Bool(j, "windowed", false);
    r.prefs = reader.String(j, "prefs");
    if (const nlohmann::json* ads = reader.Value(j, "ads_json")) {
        if (ads->is_string())
            r.adsJson = ads->get<std::string>();
        else if (!ads->is_null())
            reader.Mismatch("ads_json", "text or null");
    }
    if (const nlohmann::json* data = reader.Value(j, "data")) {
        const eng::JsonReader files = reader.Member("data");
        if (!data->is_object())
            reader.Mismatch("data", "an object of file hashes");
        else
            for (const auto& [file, hash] : data->items())
                if (std::string h = files.String(*data, file); hash.is_string()) r.data[file] = h;
    }
    if (!first.empty()) return bad(first);
    *out = std::move(r);
    return true;
}

std::map<std::string, std::string> HashDataFiles(const std::string& assetsDir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // Errors land in ec instead of being thrown, and end the walk. A folder that does not exist
    // gives an empty map, so ReplayRefusal then reports the recorded files as missing.
    for (fs::recursive_directory_iterator it(assetsDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string bytes, error;
        // An unreadable file is hashed as empty text rather than skipped, so its path still takes
        // part in the comparison.
        if (!eng::ReadRegularFile(it->path().string(), &bytes, &error)) bytes.clear();
        // generic_string puts forward slashes in the key on every platform, so the paths of a
        // recording can be looked up elsewhere.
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
    // The loop above sees only files the recording knows; this one finds those that exist only
    // here.
    for (const auto& [file, hash] : here)
        if (!recorded.data.count(file)) differ.push_back(file + " was not in the recording");
    if (differ.empty()) return "";
    // Names one file and counts the rest: three differences give the first and "(and 2 more)".
    // Recorded files come before extra ones.
    std::string why = "the replay was recorded with other data files: " + differ.front();
    if (differ.size() > 1) why += " (and " + std::to_string(differ.size() - 1) + " more)";
    return why;
}

}  // namespace app
