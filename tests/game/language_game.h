// The real game scene, headless, started with a chosen system locale, saved setting and
// --lang: engine with null drivers, UI stage, in-memory saved settings, a fixed seed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "game/data/data_engine.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/stage.h"

namespace langtest {

class LanguageGame {
public:
    LanguageGame(std::vector<std::string> locales, std::string lang,
                 const std::function<void(eng::Prefs&)>& before = {})
        : engine(Config(std::move(locales), std::move(lang)), eng::MakeNullDrivers(false)),
          stage(engine) {
        game::RegisterGame(engine);
        game::BindDataEngine(&engine);
        if (before) before(engine.prefs());
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Start"));
        for (int i = 0; i < 60 && !game::GameMainUI::GetInstance(); ++i) Frames(1);
        Frames(1);
    }
    ~LanguageGame() { game::BindDataEngine(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    ui::GComponent* home() { return game::GameMainUI::gcom_main_ui.get(); }
    std::string StartTitle() { return game::FindButton(home(), "btn_game")->title(); }

    static eng::EngineConfig Config(std::vector<std::string> locales, std::string lang) {
        eng::EngineConfig config;
        config.assetsDir = TUOLUO_ASSETS_DIR;
        config.seed = 5;
        config.preferredLocales = std::move(locales);
        config.language = std::move(lang);
        return config;
    }

    eng::Engine engine;
    ui::Stage stage;
};

}  // namespace langtest
