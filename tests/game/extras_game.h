// The game scene, headless, for the between-match screens: engine with null drivers, UI
// stage, in-memory saved settings, a fixed seed. Helpers reach the shop, the settings, the
// skill offer panel, the tips on screen and what the null audio device was asked to play.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/drivers/null/null_audio_device.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ads_manager.h"
#include "game/data/data_engine.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/tip_box_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/root.h"
#include "uikit/stage.h"
#include "uikit/text_field.h"

namespace extras {

// A seed whose first 1-100 roll is `offer` and, when given, whose next 1-3 roll is `skill`:
// seeded with it, the engine's source makes exactly that skill offer.
inline uint64_t SeedForOffer(int offer, int skill = 0) {
    for (uint64_t seed = 1; seed < 100000; ++seed) {
        eng::Random r(seed);
        if (r.RangeInclusive(1, 100) != offer) continue;
        if (skill == 0 || r.RangeInclusive(1, 3) == skill) return seed;
    }
    ADD_FAILURE() << "no seed for " << offer << "/" << skill;
    return 0;
}

class Game {
public:
    // `before` runs on the fresh saved settings before the scene loads.
    explicit Game(const std::function<void(eng::Prefs&)>& before = {})
        : engine(Config(), eng::MakeNullDrivers(/*render=*/false)), stage(engine) {
        game::RegisterGame(engine);
        game::BindDataEngine(&engine);
        if (before) before(engine.prefs());
        // The start scene's ad facade loads the game scene on its next frame.
        bool started = engine.scenes().LoadSceneNow("Start") &&
                       RunUntil([] { return game::GameMainUI::GetInstance() != nullptr; }, 1);
        EXPECT_TRUE(started) << "the game scene did not load";
        Frames(1);  // every object of the game scene starts
    }
    ~Game() { game::BindDataEngine(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }

    // The simulated network serves a rewarded video about a second after start-up.
    void WaitForVideo() {
        EXPECT_TRUE(RunUntil(
            [] {
                return game::AdsManager::Instance &&
                       game::AdsManager::Instance->IsReady(game::AdvType::Video_RewardedAd);
            },
            5))
            << "no rewarded video";
    }

    game::GameMainUI& main() { return *game::GameMainUI::GetInstance(); }
    eng::Prefs& prefs() { return engine.prefs(); }
    ui::GComponent* HomePanel(const char* name) {
        return game::FindCom(game::GameMainUI::gcom_main_ui.get(), name);
    }
    ui::GComponent* OpenShop() {
        main().OnSelectTuoLuo();
        return game::GameMainUI::gcom_selectui->contentPane();
    }
    ui::GComponent* OpenSettings() {
        main().OnSet();
        return game::GameMainUI::gcom_setui->contentPane();
    }
    static void Click(ui::GComponent* com, const char* button) {
        game::FindButton(com, button)->FireClick();
    }

    // Titles of the tips on screen now, oldest first.
    std::vector<std::string> Tips() {
        std::vector<std::string> titles;
        for (ui::GObject* child : ui::GRoot::inst()->GetChildren())
            if (auto* tip = dynamic_cast<game::TipBoxUI*>(child); tip && !tip->isDisposed())
                titles.push_back(game::FindText(tip, "title")->text());
        return titles;
    }

    eng::NullAudioDevice& audio() {
        return dynamic_cast<eng::NullAudioDevice&>(engine.audio().device());
    }
    // Voices started so far for the clip at this asset path ("Audio/battle").
    size_t PlaysOf(const std::string& assetPath) {
        size_t n = 0;
        std::string suffix = "/" + assetPath + ".wav";
        for (const auto& call : audio().calls()) {
            if (call.op != eng::NullAudioDevice::Op::Play) continue;
            const std::string& path = audio().clipPath(call.clip);
            n += path.size() >= suffix.size() &&
                 path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
        }
        return n;
    }

    eng::Engine engine;
    ui::Stage stage;

private:
    static eng::EngineConfig Config() {
        eng::EngineConfig config;
        config.assetsDir = TUOLUO_ASSETS_DIR;
        config.seed = 11;
        return config;
    }
};

}  // namespace extras
