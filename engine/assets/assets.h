// Assets by path without extension, relative to the assets folder: text ("DataConfigs/NameBase"
// -> DataConfigs/NameBase.json or .txt), prefabs ("Tuoluo_prefab/b3" -> .json), audio
// ("Audio/battle" -> .wav). Parsed prefabs are cached. Missing or malformed files give one
// clear error line naming the file and the problem.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace eng {

class ComponentRegistry;

// A parsed object tree ready to be instantiated.
struct Prefab {
    std::string path;
    nlohmann::json root;
    // Set by the first Instantiate: later copies read the same fields without reporting them.
    mutable bool fieldsChecked = false;
};
using PrefabRef = std::shared_ptr<const Prefab>;

class Assets {
public:
    explicit Assets(std::string rootDir) : root_(std::move(rootDir)) {}
    const std::string& rootDir() const { return root_; }

    // The file's full path for an asset path and extension, whether it exists or not.
    std::string FullPath(std::string_view assetPath, std::string_view ext) const;
    bool Exists(std::string_view assetPath, std::string_view ext) const;
    // Text of "<path>.json" or "<path>.txt"; nullopt when absent (no error line: callers decide).
    std::optional<std::string> LoadText(std::string_view assetPath) const;
    // Parsed JSON of "<path>.json"; nullopt and an error line when missing or malformed.
    std::optional<nlohmann::json> LoadJson(std::string_view assetPath) const;
    // A prefab (cached); nullptr and an error line when missing or malformed.
    PrefabRef LoadPrefab(std::string_view assetPath);

private:
    std::string root_;
    std::map<std::string, PrefabRef, std::less<>> prefabs_;
};

}  // namespace eng
