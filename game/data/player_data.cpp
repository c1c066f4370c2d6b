/*
 * Builds the record from one JSON asset, starting from a default object and overwriting the fields
 * that read well. Load hands that object back early when the file is missing or its root is not an
 * object; otherwise the level and the four templates are read independently, so one bad field does
 * not cost the others.
 */
#include "game/data/player_data.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace game {

namespace {

eng::PrefabRef LoadTemplate(eng::Engine& engine, const nlohmann::json& root, const char* key,
                            std::string_view file) {
    auto it = root.find(key);
    // The type test has to precede get<std::string>(), which throws on a number or null.
    if (it == root.end() || !it->is_string() || it->get<std::string>().empty()) {
        eng::Log::Error("PlayerData", eng::Str(file, ": \"", key, "\" is not a prefab path"));
        return nullptr;
    }
    return engine.assets().LoadPrefab(it->get<std::string>());  // logs a missing prefab
}

}  // namespace

std::shared_ptr<PlayerData> PlayerData::Load(eng::Engine& engine, std::string_view path) {
    auto data = std::make_shared<PlayerData>();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    data->name = eng::Str(path.substr(path.rfind('/') + 1));
    std::optional<nlohmann::json> root = engine.assets().LoadJson(path);  // logs when missing
    if (!root) return data;
    std::string file = eng::Str(path, ".json");
    if (!root->is_object()) {
        eng::Log::Error("PlayerData", file + ": the root is not an object");
        return data;
    }
    if (auto it = root->find("player_level"); it != root->end()) {
        if (it->is_number_integer())
            data->player_level = it->get<int>();
        else
            eng::Log::Error("PlayerData", file + ": \"player_level\" is not an integer");
    }
    data->difang_tuowei = LoadTemplate(engine, *root, "difang_tuowei", file);
    data->pengzhuang_huohua = LoadTemplate(engine, *root, "pengzhuang_huohua", file);
    data->wofang_tuowei = LoadTemplate(engine, *root, "wofang_tuowei", file);
    data->shengli = LoadTemplate(engine, *root, "shengli", file);
    return data;
}

}  // namespace game
