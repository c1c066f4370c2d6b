/*
 * Turns extensionless asset paths into files under the root folder and reads them as text, JSON or
 * prefabs. LoadPrefab goes through LoadJson, which goes through ReadFile, and each step hands back
 * an empty result on failure. Only prefabs that parsed to an object enter the cache, so a failed
 * path is read again at the next call.
 */
#include "engine/assets/assets.h"

#include <filesystem>

#include "engine/assets/json_parse.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

std::string Assets::FullPath(std::string_view assetPath, std::string_view ext) const {
    std::string p = root_;
    // Roots "assets" and "assets/" give the same path; an empty root adds no slash, so the path
    // stays relative.
    if (!p.empty() && p.back() != '/') p += '/';
    p += assetPath;
    p += ext;
    return p;
}

bool Assets::Exists(std::string_view assetPath, std::string_view ext) const {
    // The error_code form does not throw: a path that cannot be examined counts as absent.
    std::error_code ec;
    return fs::is_regular_file(FullPath(assetPath, ext), ec);
}

// A FIFO or a device in the assets is refused by name instead of blocking the start.
static std::optional<std::string> ReadFile(const std::string& path) {
    std::string bytes, error;
    if (ReadRegularFile(path, &bytes, &error)) return bytes;
    // Other read failures stay silent here, so callers choose whether absence is an error.
    if (!NotARegularFile(path).empty()) Log::Error("Assets", error);
    return std::nullopt;
}

std::optional<std::string> Assets::LoadText(std::string_view assetPath) const {
    for (const char* ext : {".json", ".txt"}) {
        if (Exists(assetPath, ext)) return ReadFile(FullPath(assetPath, ext));
        // Something other than a regular file under the .json name ends the search; .txt is not
        // tried.
        if (std::string why = NotARegularFile(FullPath(assetPath, ext)); !why.empty()) {
            Log::Error("Assets", why);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view assetPath) const {
    std::string path = FullPath(assetPath, ".json");
    auto text = ReadFile(path);
    if (!text) {
        Log::Error("Assets", "missing asset " + path);
        return std::nullopt;
    }
    JsonParse parsed = ParseJson(*text);
    if (!parsed.ok()) {
        Log::Error("Assets", "malformed JSON in " + path + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

PrefabRef Assets::LoadPrefab(std::string_view assetPath) {
    auto it = prefabs_.find(assetPath);
    if (it != prefabs_.end()) return it->second;
    auto json = LoadJson(assetPath);
    if (!json) return nullptr;
    if (!json->is_object()) {
        Log::Error("Assets", "prefab " + FullPath(assetPath, ".json") + " is not a JSON object");
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->path = std::string(assetPath);
    prefab->root = std::move(*json);
    prefabs_.emplace(std::string(assetPath), prefab);
    return prefab;
}

}  // namespace eng
