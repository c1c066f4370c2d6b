// The real game scene, headless (see harness/game_harness.h), with the home screen's helpers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "game/battle/input_manager.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/ui_lookup.h"
#include "harness/game_harness.h"
#include "uikit/button.h"
#include "uikit/component.h"
#include "uikit/text_field.h"

namespace flowtest {

using testkit::kFrame;

class FlowGame : public testkit::GameHarness {
public:
    // `before` runs on the fresh saved settings before the scene loads (a returning player);
    // `developerMode` as `--dev` gives it. `drivers`: no render device unless a test looks at
    // what is drawn.
    explicit FlowGame(uint64_t seed = 7, const std::function<void(eng::Prefs&)>& before = {},
                      bool developerMode = false)
        : GameHarness(Options(seed, before, developerMode, {})) {}
    FlowGame(uint64_t seed, const std::function<void(eng::Prefs&)>& before, eng::Drivers drivers,
             bool developerMode = false)
        : GameHarness(Options(seed, before, developerMode, std::move(drivers))) {}

    ui::GComponent* home() { return game::GameMainUI::gcom_main_ui.get(); }
    std::string HomeText(const char* name) { return game::FindText(home(), name)->text(); }
    ui::GComponent* HomePanel(const char* name) { return game::FindCom(home(), name); }
    void Click(ui::GComponent* com, const char* button) {
        game::FindButton(com, button)->FireClick();
    }

private:
    static testkit::GameOptions Options(uint64_t seed,
                                        const std::function<void(eng::Prefs&)>& before,
                                        bool developerMode, std::optional<eng::Drivers> drivers) {
        testkit::GameOptions o;
        o.seed = seed;
        o.developerMode = developerMode;
        o.before = before;
        o.drivers = std::move(drivers);
        return o;
    }
};

// Whether the battle's input is live: the match has begun and not yet ended.
inline bool InBattle() {
    game::InputManager* input = game::InputManager::GetInstance();
    return input && input->isBattle;
}

}  // namespace flowtest
