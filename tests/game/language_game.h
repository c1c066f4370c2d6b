// The game harness started with a chosen system locale, saved setting and --lang.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/game_main_ui.h"
#include "game/ui/ui_lookup.h"
#include "harness/game_harness.h"
#include "uikit/button.h"

namespace langtest {

// Starts the real game in a known language. The constructor's arguments are packed into
// GameOptions and handed to GameHarness, which does the starting; an empty lang leaves the choice
// to the saved setting and the locales.
class LanguageGame : public testkit::GameHarness {
public:
    LanguageGame(std::vector<std::string> locales, std::string lang,
                 std::function<void(eng::Prefs&)> before = {})
        : GameHarness(Options(std::move(locales), std::move(lang), std::move(before))) {}

    ui::GComponent* home() { return game::GameMainUI::gcom_main_ui.get(); }
    std::string StartTitle() { return game::FindButton(home(), "btn_game")->title(); }

private:
    // Static because it runs while the base class is still waiting to be constructed, when no
    // member may be used.
    static testkit::GameOptions Options(std::vector<std::string> locales, std::string lang,
                                        std::function<void(eng::Prefs&)> before) {
        testkit::GameOptions o;
        // A fixed seed, so runs that differ only in language can be compared.
        o.seed = 5;
        o.preferredLocales = std::move(locales);
        o.language = std::move(lang);
        o.before = std::move(before);
        return o;
    }
};

}  // namespace langtest
