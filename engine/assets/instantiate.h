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
// Fields are read with the engine's field reader (engine/assets/json_reader.h, through
// LoadContext::fields()): a bad value or a key that is no field of the object or component is
// an error line naming the file, the object path and the field; loading goes on.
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

}  // namespace eng
