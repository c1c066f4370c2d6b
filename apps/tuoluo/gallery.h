// Review modes: one prefab under a showcase camera, or one UI component on its own.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace app {

// Builds a scene holding only the prefab, a light and a camera that frames it. False with an
// error line when the prefab cannot be loaded.
bool ShowPrefabGallery(eng::Engine& engine, const std::string& prefabPath);

}  // namespace app
