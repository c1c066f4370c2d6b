/*
 * Connects the UI toolkit to an engine's frame. The constructor publishes the Stage as an engine
 * service, loads the font, creates the root and installs four hooks that forward input, window
 * updates, the late step and drawing to Impl. The toolkit's static calls reach the same Impl
 * through the bound engine's services. Impl owns the state shared by the toolkit: the focus,
 * floating objects, running transitions and a graveyard of disposed objects that is emptied at the
 * end of the late step.
 */
#include "uikit/stage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/internal/utf8.h"
#include "uikit/root.h"
#include "uikit/text_input.h"
#include "uikit/transition.h"
#include "uikit/window.h"
#include "uikit/world_panel.h"

namespace ui {

namespace detail {
// For code that may run with no Stage, such as ~Transition; callers must handle null, while
// CurrentStage() aborts instead.
Stage::Impl* CurrentStageOrNull() {
    Stage* stage = Stage::current();
    return stage ? &stage->impl() : nullptr;
}
Stage::Impl& CurrentStage() {
    Stage::Impl* stage = CurrentStageOrNull();
    if (!stage) {
        std::fprintf(stderr, "UI toolkit used without a ui::Stage\n");
        std::abort();
    }
    return *stage;
}
}  // namespace detail

Stage::Stage(eng::Engine& engine, StageOptions options) : impl_(std::make_unique<Impl>(engine)) {
    if (engine.services().Find<Stage>())
        eng::Log::Error("UI", "a second ui::Stage replaces the current one");
    // Published before the font and root are built, so code run by the rest of the constructor can
    // already find this Stage.
    engine.services().Provide<Stage>(this);
    engine.services().Bind();
    Impl& s = *impl_;
    s.options = std::move(options);
    s.fontPath = s.options.fontPath.empty() ? detail::Font::FindFamily(s.options.fontFamily)
                                            : s.options.fontPath;
    s.font = std::make_unique<detail::Font>(s.fontPath, engine.renderDevice());
    s.root = std::make_shared<GRoot>();
    s.root->SetName("GRoot");
    s.root->UpdateScreenSize(engine.platform().DrawableWidth(), engine.platform().DrawableHeight(),
                             engine.platform().safeAreaInsets());

    if (!engine.registry().Has("UIPanel")) engine.registry().Register<WorldPanel>("UIPanel");

    // Each hook copies this shared flag and reads it before touching the raw pointer p. The flag
    // outlives the Stage for as long as a hook holds it, so a hook that runs later returns without
    // using p.
    std::shared_ptr<bool> alive = s.alive;
    Impl* p = &s;
    engine.AddHook(eng::HookPhase::Input, [alive, p] {
        if (*alive) p->RouteInput();
    });
    engine.AddUpdateHook(s.options.windowUpdateOrder, [alive, p] {
        if (*alive) p->UpdateWindows();
    });
    engine.AddHook(eng::HookPhase::Late, [alive, p] {
        if (*alive) p->Late();
    });
    engine.AddHook(eng::HookPhase::Draw2D, [alive, p] {
        if (!*alive) return;
        p->DrawAll();
        // The overlay list receives a pointer, not a copy, so drawList must stay in place until
        // the engine has drawn it.
        p->engine.overlays().push_back(&p->drawList);
    });
}

Stage::~Stage() {
    Impl& s = *impl_;
    *s.alive = false;
    s.tearingDown = true;
    if (s.focus) s.engine.platform().SetTextInputActive(false);
    s.focus.Reset();
    s.pressed.Reset();
    s.dragList.Reset();
    s.floating.clear();
    s.graveyard.clear();
    s.root.reset();
    // Cleared again for objects that landed here while the root's tree came down.
    s.graveyard.clear();
    s.packages.clear();
    s.font.reset();
    // Withdrawn last, because destructors run by the steps above look the Stage up; ~Transition,
    // for one, removes itself from the playing list that way.
    s.engine.services().Withdraw<Stage>(this);
}

Stage* Stage::current() {
    eng::Services* services = eng::Services::Bound();
    return services ? services->Find<Stage>() : nullptr;
}
eng::Engine& Stage::engine() const {
    return impl_->engine;
}
GRoot* Stage::root() const {
    return impl_->root.get();
}
size_t Stage::objectCount() const {
    return detail::LiveObjects();
}
const std::string& Stage::fontPath() const {
    return impl_->fontPath;
}
bool Stage::AddFallbackFont(const std::string& path) {
    return impl_->font && impl_->font->AddFallback(path);
}
bool Stage::missedGlyphs() const {
    return impl_->font && impl_->font->missedGlyphs();
}

// Counts occurrences, not distinct characters. Controls, the space and the ideographic space
// U+3000 are skipped; with no font, "A B" gives 2.
int Stage::MissingGlyphs(std::string_view text) const {
    int missing = 0;
    for (uint32_t cp : detail::Decode(text))
        if (cp > ' ' && cp != 0x3000 && !(impl_->font && impl_->font->Has(cp))) ++missing;
    return missing;
}

const eng::DrawList2D& Stage::Draw() {
    impl_->DrawAll();
    return impl_->drawList;
}

// Hands the caller ownership of a floating object, or null when obj is not in the map. The object
// lives on only as long as the returned pointer is kept.
std::shared_ptr<GObject> Stage::Impl::Release(const GObject* obj) {
    auto it = floating.find(obj);
    if (it == floating.end()) return nullptr;
    auto sp = std::move(it->second);
    floating.erase(it);
    return sp;
}

void Stage::Impl::FlushDisposed() {
    // Destroying an object can dispose others, so each batch is moved out before it is freed, and
    // the loop runs until no new ones appear.
    while (!graveyard.empty()) {
        auto dead = std::move(graveyard);
        graveyard.clear();
        dead.clear();
    }
}

// The list holds raw pointers, each once, so a restarted transition does not advance twice in a
// frame.
void Stage::Impl::TransitionStarted(Transition* t) {
    if (std::find(playing.begin(), playing.end(), t) == playing.end()) playing.push_back(t);
}

void Stage::Impl::TransitionEnded(Transition* t) {
    playing.erase(std::remove(playing.begin(), playing.end(), t), playing.end());
}

void Stage::Impl::Late() {
    float dt = engine.time().deltaTime;
    tweens.Tick(dt, frame());
    // Advance() may start, stop or destroy transitions, so the loop walks a copy and looks each
    // pointer up in the live list before using it. One started during the loop is not in the copy
    // and waits for the next frame.
    auto list = playing;
    for (Transition* t : list)
        if (std::find(playing.begin(), playing.end(), t) != playing.end()) t->Advance(dt);
    // An input that leaves the screen (its panel hidden, its window closed) stops editing, so
    // typing never goes on into a field nobody sees.
    if (GTextInput* in = focus.get(); in && !in->onStage()) SetFocus(nullptr);
    // Comes last so that objects disposed by the tweens and transitions above are freed in the
    // same step.
    FlushDisposed();
}

void Stage::Impl::UpdateWindows() {
    // Collected first because a window's update may change the root's children; the showing test
    // is repeated right before each call, as an earlier window may have hidden a later one.
    std::vector<Ref<Window>> windows;
    for (GObject* c : root->GetChildren())
        if (Window* w = c->asWindow()) windows.emplace_back(w);
    for (auto& w : windows)
        if (w && w->isShowing()) w->RunUpdate();
}

void Stage::Impl::PlayButtonSound(const std::string& url) {
    if (url.empty() || soundVolume <= 0) return;
    const PackageItem* item = UIPackage::GetItemByURL(url);
    if (!item || item->type != PackageItemType::Sound) {
        static std::string lastBad;
        // Only a direct repeat is silenced: bad URLs a, a, b, a log three errors.
        if (lastBad != url) eng::Log::Error("UI", eng::Str("no sound item at ", url));
        lastBad = url;
        return;
    }
    eng::ClipRef clip = engine.audio().LoadClip(item->file);
    if (clip && clip->id) engine.audio().device().Play(clip->id, false, item->volume * soundVolume);
}

}  // namespace ui
