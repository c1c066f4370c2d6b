// The asset record "PlayerData": the in-memory level and the effect templates.
// File form: {"player_level":1,"difang_tuowei":"Effect/difang_tuowei","wofang_tuowei":...,
// "pengzhuang_huohua":...,"shengli":...}, the templates being prefab paths.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"

namespace eng {
class Engine;
}

namespace game {

class PlayerData {
public:
    static constexpr const char* kAssetPath = "PlayerData";

    std::string name = kAssetPath;  // the record's name, logged at start-up
    int player_level = 1;
    eng::PrefabRef difang_tuowei;      // trail under every enemy top
    eng::PrefabRef pengzhuang_huohua;  // spark at a collision point
    eng::PrefabRef wofang_tuowei;      // trail under the player's top
    eng::PrefabRef shengli;            // victory effect

    // Never null: a missing or malformed file, or a template that cannot be loaded, is
    // reported and leaves that field at its default (level 1, empty template).
    static std::shared_ptr<PlayerData> Load(eng::Engine& engine,
                                            std::string_view path = kAssetPath);
};

}  // namespace game
