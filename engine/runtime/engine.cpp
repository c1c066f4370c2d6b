/*
 * Builds the engine's services in one constructor, then drives them a frame at a time. Run calls
 * Tick, Tick picks a frame time, and Frame reads input and then either stops (suspended), hands
 * over to PausedFrame (paused) or goes through the full sequence. Outside code joins through hook
 * lists kept sorted by order value. The frame counter rises once on each of the three paths, and
 * scripted input depends on that.
 */
#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/internal/world_internals.h"
#include "engine/core/log.h"
#include "engine/devui/devui.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/scene/destroy_after.h"

namespace eng {

Engine::Engine(EngineConfig config, Drivers drivers)
    : Engine(std::move(config), std::move(drivers), nullptr) {}

Engine::Engine(EngineConfig config, Drivers drivers, std::unique_ptr<Prefs> prefs)
    : services_(*this),
      config_(std::move(config)),
      drivers_(std::move(drivers)),
      random_(config_.seed),
      assets_(config_.assetsDir),
      scenes_(this),
      prefs_(std::move(prefs)) {
    if (!prefs_ && config_.dataDir.empty()) {
        prefs_ = Prefs::InMemory();
    } else if (!prefs_) {
        Prefs::Opened opened = Prefs::Open(config_.dataDir);
        for (const std::string& line : opened.warnings) Log::Warning("Prefs", line);
        if (!opened.error.empty()) Log::Error("Prefs", opened.error);
        prefs_ = std::move(opened.prefs);
        // A failed open still ends with a store, built with the error text, so prefs_ is not null
        // here and the frame code can call prefs_->Update() without a check.
        if (!prefs_) prefs_ = Prefs::InMemory(opened.error);
    }
    world_ = std::make_unique<World>(this, time_);
    physics_ = std::make_unique<PhysicsWorld>(this);
    renderer_ = std::make_unique<Renderer>(this, drivers_.render.get());
    audio_ = std::make_unique<Audio>(drivers_.audio.get(), config_.assetsDir);
    for (const LateClip& clip : config_.lateClips) audio_->ExpectLater(clip.path, clip.length);
    haptics_ = std::make_unique<Haptics>(drivers_.haptics.get());
    devui_ = std::make_unique<DevUi>(drivers_.devui.get());
    RegisterBuiltInComponents();
}

void Engine::RegisterBuiltInComponents() {
    RegisterRenderComponents(registry_);
    registry_.Register<AudioSource>("AudioSource");
    registry_.Register<DestroyAfter>("DestroyAfter");
    registry_.Register<Rigidbody>("Rigidbody");
    registry_.Register<SphereCollider>("SphereCollider");
    registry_.Register<BoxCollider>("BoxCollider");
    registry_.Register<CylinderCollider>("CylinderCollider");
}

// Members are destroyed in reverse order of declaration, which would end physics_ and the other
// services declared after world_ before the world itself. The explicit resets turn that round.
Engine::~Engine() {
    // Objects go before the services their components talk to.
    world_.reset();
    physics_.reset();
}

Engine::Hooks& Engine::HooksOf(HookPhase phase) {
    return phase == HookPhase::Input  ? inputHooks_
           : phase == HookPhase::Late ? lateHooks_
                                      : draw2DHooks_;
}

void Engine::AddHook(HookPhase phase, std::function<void()> fn, int order) {
    Hooks& hooks = HooksOf(phase);
    // upper_bound lands after entries of equal order, which keeps them in the order added: with
    // orders -1, 0, 0, 5 a new 0 goes in at index 3.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), order,
                               [](int o, const Hook& h) { return o < h.order; });
    hooks.insert(at, Hook{order, std::move(fn), {}, false});
}

HookHandle Engine::AddOwnedHook(HookPhase phase, std::function<void()> fn, int order) {
    // The value of the int is never read; only its lifetime matters. The list gets a weak
    // reference, so the hook ends when the last copy of the returned handle lets go.
    auto token = std::make_shared<int>(0);
    AddHook(phase, std::move(fn), order);
    Hooks& hooks = HooksOf(phase);
    // The one just added: the last of its order.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), order,
                               [](int o, const Hook& h) { return o < h.order; });
    std::prev(at)->owner = token;
    // An empty weak_ptr also counts as expired, so without this flag the hooks from plain AddHook
    // would look ended.
    std::prev(at)->owned = true;
    return HookHandle(std::move(token));
}

size_t Engine::hookCount(HookPhase phase) const {
    const Hooks& hooks = phase == HookPhase::Input  ? inputHooks_
                         : phase == HookPhase::Late ? lateHooks_
                                                    : draw2DHooks_;
    // Ended hooks can stay in the list until their phase next runs, so they are left out of the
    // count here.
    return static_cast<size_t>(std::count_if(
        hooks.begin(), hooks.end(), [](const Hook& h) { return !h.owned || !h.owner.expired(); }));
}

void Engine::RunHooks(Hooks& hooks) {
    // By index, and each call on a copy: a hook may add another and so move the list.
    bool ended = false;
    for (size_t i = 0; i < hooks.size(); ++i) {
        // Checked just before each call, so a handle reset by an earlier hook in the same run
        // already silences this one. The entry itself stays until the loop is over, because
        // erasing it here would shift the indexes.
        if (hooks[i].owned && hooks[i].owner.expired()) {
            ended = true;
            continue;
        }
        std::function<void()> fn = hooks[i].fn;
        fn();
    }
    if (ended) std::erase_if(hooks, [](const Hook& h) { return h.owned && h.owner.expired(); });
}

void Engine::AddUpdateHook(int order, std::function<void()> fn) {
    updateHooks_.emplace_back(order, std::move(fn));
    // Compares the order value alone, since std::function has no ordering; the stable sort keeps
    // hooks of equal order as they were added.
    std::stable_sort(updateHooks_.begin(), updateHooks_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void Engine::Frame(float deltaSeconds) {
    // NaN passes std::clamp untouched, and a timer would then stay due forever; a recording
    // takes the time as the frame used it.
    if (std::isnan(deltaSeconds)) deltaSeconds = 0.0f;
    // 1. Input. While suspended nothing else runs: no game time passes and nothing is drawn.
    InputEvents events;
    if (drivers_.platform) drivers_.platform->PumpEvents(events);
    script_.Drain(time_.frameCount, events);
    // The tap comes before the lifecycle check, so Suspend, Resume and Quit events it puts in take
    // effect like the platform's own. The time it sees is not yet clamped.
    if (inputTap_) inputTap_(deltaSeconds, events);
    bool wasSuspended = suspended_;
    // The frame that brings the Resume also ends here, so apart from Quit its events never reach
    // input_.
    if (ApplyLifecycle(events) || wasSuspended) {
        for (const InputEvent& e : events)
            if (e.type == InputEventType::Quit) quit_ = true;
        ++time_.frameCount;  // scripted input is keyed by frame and must reach the resume
        return;
    }

    bool wasPaused = paused_;
    // With the default limit of 0.1, a stall of 0.25 s advances the game by 0.1 s, and a negative
    // time counts as 0.
    float dt = wasPaused ? 0.0f : std::clamp(deltaSeconds, 0.0f, config_.maxFrameTime);
    time_.deltaTime = dt;
    time_.time += time_.deltaTime;
    input_.BeginFrame(events);
    if (input_.quitRequested()) quit_ = true;
    RunHooks(inputHooks_);
    // wasPaused was read before the input hooks ran, so both a pause they set and a pause they
    // lift make this a paused frame.
    if (wasPaused || paused_) {
        PausedFrame();
        return;
    }

    // 2. Physics.
    physics_->Simulate(time_.deltaTime);

    // 3-4. Starts, then updates.
    detail::WorldInternals::RunStarts(*world_);
    detail::WorldInternals::RunUpdates(*world_, updateHooks_);

    // 5. Timed calls, routines, tweens, late hooks.
    detail::WorldInternals::RunTimers(*world_, time_.time);
    tweens_.Update(dt);
    RunHooks(lateHooks_);

    // 6. End of frame.
    detail::WorldInternals::FlushDestroyed(*world_, time_.time);
    scenes_.ApplyPending();
    prefs_->Update();
    if (drivers_.render) {
        // The list holds raw pointers for one frame only; the Draw2D hooks fill it afresh each
        // time.
        overlays_.clear();
        RunHooks(draw2DHooks_);
        renderer_->Render(overlays_);
    }
    ++time_.frameCount;
}

void Engine::PausedFrame() {
    time_.deltaTime = 0;
    // Called directly in their sorted order, since RunUpdates would also update the components.
    for (auto& h : updateHooks_) h.second();
    RunHooks(lateHooks_);
    // What the UI destroyed (a give-up going home) still leaves at the end of this frame.
    detail::WorldInternals::FlushDestroyed(*world_, time_.time);
    scenes_.ApplyPending();
    prefs_->Update();
    if (drivers_.render) {
        overlays_.clear();
        RunHooks(draw2DHooks_);
        renderer_->Render(overlays_);
    }
    ++time_.frameCount;
}

void Engine::Tick() {
    Platform* p = drivers_.platform.get();
    float dt = config_.fixedFrameTime;
    if (!config_.headless && p) {
        double now = p->Now();
        // The first tick has no earlier reading and keeps the fixed time. The subtraction is done
        // in double before narrowing, so a large clock value does not cost precision: 5000.016
        // after 5000.000 gives 0.016.
        if (ticked_) dt = static_cast<float>(now - lastTick_);
        lastTick_ = now;
    }
    ticked_ = true;
    Frame(dt);
}

void Engine::Run(uint64_t maxFrames) {
    Platform* p = drivers_.platform.get();
    // Quit is tested between frames, so a frame that asks for it still runs to its end.
    for (uint64_t n = 0; !quit_ && (maxFrames == 0 || n < maxFrames); ++n) {
        Tick();
        if (!config_.headless && p) p->PaceFrame(1.0 / 60.0);
    }
}

bool Engine::ApplyLifecycle(const InputEvents& events) {
    for (const InputEvent& e : events) {
        if (e.type != InputEventType::Suspend && e.type != InputEventType::Resume) continue;
        bool suspend = e.type == InputEventType::Suspend;
        // Repeats are ignored: Suspend, Suspend, Resume in one batch raises the count by 1,
        // switches the audio off and on once, and returns false.
        if (suspend == suspended_) continue;
        suspended_ = suspend;
        if (suspend) ++suspendCount_;
        if (drivers_.audio) drivers_.audio->SetSuspended(suspend);
        // The time spent away is not game time: the next measured frame starts from here.
        if (!suspend && drivers_.platform) lastTick_ = drivers_.platform->Now();
        Log::Info("Engine", suspend ? "suspended" : "resumed");
    }
    return suspended_;
}

}  // namespace eng
