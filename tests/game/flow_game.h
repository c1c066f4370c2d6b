// The real game scene, headless: engine with null drivers, UI stage, game components, the
// built assets, in-memory saved settings and a fixed seed. Error lines are captured.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/data/data_engine.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/component.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"

namespace flowtest {

constexpr float kFrame = 1.0f / 60.0f;

inline eng::EngineConfig Config(uint64_t seed, bool developerMode = false) {
    eng::EngineConfig config;
    config.assetsDir = TUOLUO_ASSETS_DIR;
    config.seed = seed;
    config.developerMode = developerMode;
    return config;
}

class FlowGame {
public:
    // `before` runs on the fresh saved settings before the scene loads (a returning player);
    // `developerMode` as `--dev` gives it. `drivers`: no render device unless a test looks at
    // what is drawn.
    explicit FlowGame(uint64_t seed = 7, const std::function<void(eng::Prefs&)>& before = {},
                      bool developerMode = false)
        : FlowGame(seed, before, eng::MakeNullDrivers(false), developerMode) {}
    FlowGame(uint64_t seed, const std::function<void(eng::Prefs&)>& before, eng::Drivers drivers,
             bool developerMode = false)
        : engine(Config(seed, developerMode), std::move(drivers)), stage(engine) {
        eng::Log::SetSink([this](eng::LogLevel level, std::string_view, std::string_view line) {
            (level == eng::LogLevel::Error ? errors : infos).emplace_back(line);
        });
        game::RegisterGame(engine);
        game::BindDataEngine(&engine);
        if (before) before(engine.prefs());
        // As the game starts: the start scene's ad facade loads the game scene.
        loaded = engine.scenes().LoadSceneNow("Start") &&
                 RunUntil([] { return game::GameMainUI::GetInstance() != nullptr; }, 1);
        Frames(1);  // starts every object of the game scene
    }
    ~FlowGame() {
        eng::Log::SetSink(nullptr);
        game::BindDataEngine(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs frames until `done` holds (true) or `limit` seconds of game time pass (false).
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
        }
        return done();
    }

    game::GameMainUI& main() { return *game::GameMainUI::GetInstance(); }
    ui::GComponent* home() { return game::GameMainUI::gcom_main_ui.get(); }
    std::string HomeText(const char* name) { return game::FindText(home(), name)->text(); }
    ui::GComponent* HomePanel(const char* name) { return game::FindCom(home(), name); }
    void Click(ui::GComponent* com, const char* button) {
        game::FindButton(com, button)->FireClick();
    }
    eng::Prefs& prefs() { return engine.prefs(); }
    double now() const { return const_cast<eng::Engine&>(engine).time().time; }

    eng::Engine engine;
    ui::Stage stage;
    bool loaded = false;
    std::vector<std::string> errors, infos;
};

}  // namespace flowtest
