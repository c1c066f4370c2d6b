// What the Stage holds; shared by the toolkit's own files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/engine.h"
#include "uikit/internal/font.h"
#include "uikit/internal/tween_manager.h"
#include "uikit/object.h"
#include "uikit/package.h"
#include "uikit/stage.h"

namespace ui {

class GRoot;
class GTextInput;
class GList;
class Transition;

// Members are destroyed in reverse order of declaration: whatever is still held then, the font and
// tweens go before the packages, and the packages before the objects in `graveyard`, `floating`
// and `root`. The engine is held by reference and must outlive this.
struct Stage::Impl {
    explicit Impl(eng::Engine& e) : engine(e) {}
    eng::Engine& engine;
    StageOptions options;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool tearingDown = false;

    std::shared_ptr<GRoot> root;
    std::unordered_map<const GObject*, std::shared_ptr<GObject>> floating;
    std::vector<std::shared_ptr<GObject>> graveyard;

    std::vector<std::unique_ptr<UIPackage>> packages;
    // std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, UIObjectFactory::Creator, std::less<>> extensions;
    std::string buttonSound;
    float soundVolume = 1;
    std::function<std::string(std::string_view)> textSource;

    detail::TweenManager tweens;
    // Raw pointers that own nothing: a Transition must be taken out before it is destroyed.
    std::vector<Transition*> playing;

    std::string fontPath;
    std::unique_ptr<detail::Font> font;
    eng::DrawList2D drawList;
    eng::DrawList2D scratch;

    // Pointer routing.
    Ref<GObject> pressed;
    Ref<GList> dragList;
    Vec2 pressPos, lastPos;
    bool dragging = false;
    Ref<GTextInput> focus;

    uint64_t frame() const { return engine.time().frameCount; }
    // obj.get() is read before the assignment empties `obj`, since std::move alone moves nothing.
    // The map's reference keeps the object alive while it has no other owner.
    void Keep(std::shared_ptr<GObject> obj) { floating[obj.get()] = std::move(obj); }
    // GList uses this to turn the raw pointer of a newly created object into an owning one, and
    // checks the result for null.
    std::shared_ptr<GObject> Release(const GObject* obj);
    void Bury(std::shared_ptr<GObject> obj) { graveyard.push_back(std::move(obj)); }
    void FlushDisposed();
    void Late();
    void RouteInput();
    void PointerDown(Vec2 p);  // p in root coordinates
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void UpdateWindows();
    void DrawAll();
    void Click(GObject* target);
    void SetFocus(GTextInput* input);
    void PlayButtonSound(const std::string& url);
    void TransitionStarted(Transition* t);
    void TransitionEnded(Transition* t);
};

namespace detail {
// The current Stage's insides; aborts with a clear message when there is no Stage.
Stage::Impl& CurrentStage();
Stage::Impl* CurrentStageOrNull();
// Returns a reference, so callers change the one counter in place.
size_t& LiveObjects();
}  // namespace detail

}  // namespace ui
