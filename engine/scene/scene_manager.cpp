/*
 * Turns a scene request into a name and holds it until ApplyPending, which runs LoadSceneNow to
 * swap the world's objects. LoadScene only checks and queues, so a later accepted request replaces
 * one still waiting. LoadSceneNow bypasses that queue.
 */
#include "engine/scene/scene_manager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace eng {

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("SceneManager", Str("no scene with build index ", buildIndex));
        return false;
    }
    pending_ = build_[static_cast<size_t>(buildIndex)];
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    // Only the file's existence is tested here; a malformed scene is found when it is applied, and
    // that stops the engine.
    if (!engine_->assets().Exists("Scenes/" + name, ".json")) {
        Log::Error("SceneManager", "no scene named " + name);
        return false;
    }
    pending_ = name;
    return true;
}

int SceneManager::activeSceneIndex() const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == active_) return static_cast<int>(i);
    // A scene loaded by name need not be in the build list.
    return -1;
}

void SceneManager::ApplyPending() {
    if (!pending_) return;
    std::string name = *pending_;
    // Cleared before the load, so a request queued while the new objects are being created is kept
    // for the next call.
    pending_.reset();
    // The scene asked for cannot come: staying in the old one would leave the player stuck.
    if (!LoadSceneNow(name)) {
        Log::Error("SceneManager", "cannot change to scene " + name + "; stopping");
        engine_->RequestQuit(1);
    }
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    auto json = engine_->assets().LoadJson("Scenes/" + name);
    if (!json) return false;
    auto objects = json->find("objects");
    if (!json->is_object() || objects == json->end() || !objects->is_array()) {
        Log::Error("SceneManager", "scene " +
                                       engine_->assets().FullPath("Scenes/" + name, ".json") +
                                       " has no \"objects\" array");
        return false;
    }
    // The file has passed its checks by now; a rejected one returns earlier and leaves the current
    // objects and active name alone.
    engine_->world().DestroyAllButPersistent();
    active_ = name;
    // Every object of the scene exists before any of them wakes up.
    World& world = engine_->world();
    world.BeginBatch();
    for (const auto& node : *objects) Instantiate(*engine_, node, "Scenes/" + name);
    world.EndBatch();
    return true;
}

}  // namespace eng
