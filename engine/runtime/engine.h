// The engine context: owns the world, the services and the backends, and runs one frame in
// a fixed order:
//   1. input   (platform events -> Input; then Input hooks, where the UI routes the pointer)
//   2. physics (fixed 0.02 s steps catching up with game time; contact and trigger hooks)
//   3. start hooks of components that have not started
//   4. updates (components and update hooks, in ascending order value)
//   5. timed calls, routines, engine tweens, then Late hooks (UI tweens, ads executor)
//   6. end of frame: destroy what was destroyed, apply a pending scene load, draw
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/registry.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/late_clip.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/devui/devui_backend.h"
#include "engine/events/event_bus.h"
#include "engine/haptics/haptics_device.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_device.h"
#include "engine/runtime/hook_handle.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"

namespace eng {

class Prefs;
class PhysicsWorld;
class Renderer;
class Audio;
class Haptics;
class RenderDevice;
class AudioDevice;
class HapticsDevice;
class DevUiBackend;
class DevUi;

struct EngineConfig {
    std::string assetsDir;
    std::string dataDir;  // saved settings live here; empty: in-memory store
    uint64_t seed = 1;
    bool headless = true;
    float fixedFrameTime = 1.0f / 60.0f;  // headless frames always advance by this much
    float maxFrameTime = 0.1f;            // a long stall advances game time by at most this
    // Developer tools (tuning panels, debug keys, scene switcher). Off in a player's run; the
    // program turns it on with --dev, a web page with ?dev=1.
    bool developerMode = false;
    // The user's preferred locales, most preferred first (the program asks the system; a web
    // page passes the browser's); empty: unknown.
    std::vector<std::string> preferredLocales;
    // A language for this run only (--lang), over the player's and the system's; empty: none.
    std::string language;
    // Sound clips (asset paths) whose files come after the start: a page loads its music in
    // the background. They play from the moment they land (Audio::Arrived).
    std::vector<LateClip> lateClips;
};

struct Drivers {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<RenderDevice> render;  // may be null: nothing is drawn
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<HapticsDevice> haptics;
    std::unique_ptr<DevUiBackend> devui;  // may be null
};

enum class HookPhase { Input, Late, Draw2D };

class Engine {
public:
    Engine(EngineConfig config, Drivers drivers);
    // With saved settings the program has already opened (config.dataDir is then only
    // informative); null opens them from config.dataDir.
    Engine(EngineConfig config, Drivers drivers, std::unique_ptr<Prefs> prefs);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    // Where the layers above keep what they have per engine (see services.h).
    Services& services() { return services_; }
    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    ScriptedInput& script() { return script_; }
    Prefs& prefs() { return *prefs_; }
    Assets& assets() { return assets_; }
    ComponentRegistry& registry() { return registry_; }
    SceneManager& scenes() { return scenes_; }
    EventBus& events() { return events_; }
    Tweens& tweens() { return tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Renderer& renderer() { return *renderer_; }
    Audio& audio() { return *audio_; }
    Haptics& haptics() { return *haptics_; }
    DevUi& devui() { return *devui_; }
    Platform& platform() { return *drivers_.platform; }
    RenderDevice* renderDevice() { return drivers_.render.get(); }

    // Hooks let layers above the engine (UI toolkit, ads SDK) join the frame. Within a phase
    // they run in ascending `order`, then in the order added (an overlay above everything
    // takes the pointer with a negative order and draws last with a positive one).
    void AddHook(HookPhase phase, std::function<void()> fn, int order = 0);
    // The same, for a hook that belongs to an object: it runs only while the handle lives.
    [[nodiscard]] HookHandle AddOwnedHook(HookPhase phase, std::function<void()> fn, int order = 0);
    size_t hookCount(HookPhase phase) const;
    // Runs among component updates at the given order value (after components of equal order).
    void AddUpdateHook(int order, std::function<void()> fn);
    // 2D lists drawn over the 3D view each frame, in order; filled by Draw2D hooks.
    std::vector<const DrawList2D*>& overlays() { return overlays_; }

    // One frame. Headless runs pass the fixed frame time; windowed runs the measured one.
    void Frame(float deltaSeconds);
    // One frame at the platform's pace: the measured frame time windowed, the fixed one
    // headless. A host that owns the loop (a browser's animation frames) calls this.
    void Tick();
    // Runs frames until quit is requested or `maxFrames` have run (0: no limit).
    void Run(uint64_t maxFrames);
    // True between a Suspend and a Resume from the platform: frames only read input.
    bool suspended() const { return suspended_; }
    // How often the platform has sent the app out of sight: a game that wants to say so on
    // return (a pause panel) compares it with what it saw last.
    uint64_t suspendCount() const { return suspendCount_; }
    // The game's own pause: game time stands still as while suspended (no physics, component
    // updates, timers or engine tweens), but input hooks, update hooks and late hooks run with
    // a frame time of 0 and frames are drawn, so a pause panel can be shown and used. A pause
    // asked for by an input hook holds that frame already; a resume holds until the next frame,
    // so the tap that resumes reaches nothing in the game.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // A non-zero code says the run failed; the largest code asked for is kept.
    void RequestQuit(int exitCode = 0) {
        quit_ = true;
        if (exitCode > exitCode_) exitCode_ = exitCode;
    }

    // Sees, and may replace, each frame's raw input (platform events and scripted input) before
    // anything reads it, with the frame time the frame was given: replays record it here and
    // play it back through it.
    using InputTap = std::function<void(float deltaSeconds, InputEvents& events)>;
    void SetInputTap(InputTap tap) { inputTap_ = std::move(tap); }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

private:
    void RegisterBuiltInComponents();
    // Follows the platform's Suspend/Resume events; true while suspended.
    bool ApplyLifecycle(const InputEvents& events);
    // The rest of a frame while the game is paused: no game time, the UI and drawing only.
    void PausedFrame();
    Services services_;  // first in, last out: the layers withdraw while the engine still stands
    EngineConfig config_;
    Drivers drivers_;
    Time time_;
    Random random_;
    Input input_;
    ScriptedInput script_;
    Assets assets_;
    ComponentRegistry registry_;
    EventBus events_;
    Tweens tweens_;
    SceneManager scenes_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<DevUi> devui_;
    struct Hook {
        int order;
        std::function<void()> fn;
        std::weak_ptr<void> owner;  // for an owned hook; its end ends the hook
        bool owned = false;
    };
    using Hooks = std::vector<Hook>;
    Hooks& HooksOf(HookPhase phase);
    static void RunHooks(Hooks& hooks);
    Hooks inputHooks_, lateHooks_, draw2DHooks_;
    UpdateHooks updateHooks_;
    std::vector<const DrawList2D*> overlays_;
    InputTap inputTap_;
    bool quit_ = false;
    bool suspended_ = false;
    bool paused_ = false;
    uint64_t suspendCount_ = 0;
    bool ticked_ = false;
    double lastTick_ = 0;
    int exitCode_ = 0;
};

}  // namespace eng
