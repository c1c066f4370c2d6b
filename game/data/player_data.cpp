#include "game/data/player_data.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace game {

namespace {

// A prefab path; every template is needed, so an absent one is a problem too.
eng::PrefabRef LoadTemplate(eng::Engine& engine, const nlohmann::json& root, const char* key,
                            const eng::JsonReader& reader) {
    std::string path = reader.String(root, key);
    if (path.empty()) {
        // A value of the wrong kind has been reported by the reader already.
        if (!root.contains(key) || root[key].is_string())
            reader.Problem(eng::Str("\"", key, "\" must name a prefab"));
        return nullptr;
    }
    return engine.assets().LoadPrefab(path);  // logs a missing prefab
}

}  // namespace

std::shared_ptr<PlayerData> PlayerData::Load(eng::Engine& engine, std::string_view path) {
    auto data = std::make_shared<PlayerData>();
    data->name = eng::Str(path.substr(path.rfind('/') + 1));
    std::optional<nlohmann::json> root = engine.assets().LoadJson(path);  // logs when missing
    if (!root) return data;
    eng::JsonReader reader(eng::Str(path, ".json"), {}, [](const eng::JsonProblem& p) {
        eng::Log::Error("PlayerData", p.Line());
    });
    if (!root->is_object()) {
        reader.Problem("the root is not an object");
        return data;
    }
    static constexpr const char* kTemplates[] = {"difang_tuowei", "pengzhuang_huohua",
                                                 "wofang_tuowei", "shengli"};
    reader.CheckKeys(*root,
                     {"player_level", kTemplates[0], kTemplates[1], kTemplates[2], kTemplates[3]});
    data->player_level = reader.Int(*root, "player_level", data->player_level);
    data->difang_tuowei = LoadTemplate(engine, *root, kTemplates[0], reader);
    data->pengzhuang_huohua = LoadTemplate(engine, *root, kTemplates[1], reader);
    data->wofang_tuowei = LoadTemplate(engine, *root, kTemplates[2], reader);
    data->shengli = LoadTemplate(engine, *root, kTemplates[3], reader);
    return data;
}

}  // namespace game
