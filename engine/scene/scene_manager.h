// Scenes by build index or name. A scene is a JSON file "Scenes/<name>" holding
// { "objects": [ ...object trees as in prefabs... ] }. Loading replaces every object not
// marked to survive scene changes; it happens at the end of the frame in which it was asked.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine* engine) : engine_(engine) {}
    void SetBuildList(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return build_; }
    // Queue a load; false (with an error line) for an unknown index or name.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests). False with an error line when the file is missing.
    bool LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return active_; }
    int activeSceneIndex() const;
    // Called by the engine at the end of each frame.
    void ApplyPending();

private:
    Engine* engine_;
    std::vector<std::string> build_;
    std::string active_;
    std::optional<std::string> pending_;
};

}  // namespace eng
