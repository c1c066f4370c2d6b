// Builds objects from prefab trees.
//
// File format (JSON), one object:
//   { "name": "b1", "tag": "Untagged", "active": true,
//     "transform": { "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z] },
//     "components": [ { "type": "MeshRenderer", ...fields... }, ... ],
//     "children": [ ...objects... ],
//     "prefab": "Other/path" }      <- optional: start from another prefab, then apply the rest
// Object references inside component fields are paths relative to the instantiated root
// ("" or "." is the root itself, "Body/Ring" a descendant), resolved through LoadContext.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/assets.h"
#include "engine/core/object.h"

namespace eng {

class Engine;

// Creates the tree of `prefab` (Awake runs once the whole tree exists). Empty on failure,
// with an error line naming the prefab and the problem.
Obj Instantiate(Engine& engine, const PrefabRef& prefab, Obj parent = {});
Obj Instantiate(Engine& engine, const nlohmann::json& tree, std::string_view sourceName,
                Obj parent = {});
// A copy of a live object's tree is not needed by the game; templates are prefabs.

// Helpers for component Load() implementations: read optional fields with defaults.
Vec3 JsonVec3(const nlohmann::json& j, std::string_view key, Vec3 fallback);
Color JsonColor(const nlohmann::json& j, std::string_view key, Color fallback);
float JsonFloat(const nlohmann::json& j, std::string_view key, float fallback);
int JsonInt(const nlohmann::json& j, std::string_view key, int fallback);
bool JsonBool(const nlohmann::json& j, std::string_view key, bool fallback);
std::string JsonString(const nlohmann::json& j, std::string_view key, std::string fallback);

}  // namespace eng
