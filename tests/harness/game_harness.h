// The whole game, headless, for tests: an engine (null drivers unless others are given), the
// UI stage, the game's components and data layer, in-memory saved settings, a fixed seed and
// every log line captured. Runs frames, seconds of game time, or until a condition holds.
// Whatever the game binds to this engine is unbound when the harness goes, so no later test
// meets a dangling engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "harness/log_capture.h"
#include "uikit/stage.h"

namespace game {
class GameMainUI;
}

namespace testkit {

constexpr float kFrame = 1.0f / 60.0f;

struct GameOptions {
    uint64_t seed = 7;
    bool developerMode = false;  // as --dev gives it
    // The system's preferred locales (none: unknown) and --lang ("": not given).
    std::vector<std::string> preferredLocales;
    std::string language;
    std::string assetsDir = TUOLUO_ASSETS_DIR;
    // Runs on the fresh saved settings before the start scene loads (a returning player).
    std::function<void(eng::Prefs&)> before;
    // The engine's drivers; none: null drivers without a render device.
    std::optional<eng::Drivers> drivers;
    // The engine's saved settings; none: the engine's own in-memory store.
    std::unique_ptr<eng::Prefs> prefs;
    // Start the game as the program does (see Start); off for tests that build their scene.
    bool start = true;
};

class GameHarness {
public:
    explicit GameHarness(GameOptions options = {});
    virtual ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Loads the start scene, whose ad facade loads the game scene on its next frame; waits
    // up to a second for it, then runs one frame so every object of it starts. Sets loaded.
    bool Start();
    void Frames(int n);
    // Frames until `seconds` of game time have passed.
    void Seconds(double seconds);
    // Runs frames until `done` holds (true) or `limit` seconds of game time pass (false).
    bool RunUntil(const std::function<bool()>& done, double limit);

    double now() const;
    eng::Prefs& prefs() { return engine.prefs(); }
    // The game scene's controller; Start must have succeeded.
    game::GameMainUI& main();

    LogCapture log;  // first: it sees the engine's lines from its construction to its end
    eng::Engine engine;
    ui::Stage stage;
    bool loaded = false;
};

}  // namespace testkit
