// The game scene, headless (see harness/game_harness.h), for the between-match screens:
// helpers reach the shop, the settings, the skill offer panel, the tips on screen and what
// the null audio device was asked to play.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/drivers/null/null_audio_device.h"
#include "game/ads/ads_manager.h"
#include "game/flow/game_main_ui.h"
#include "game/ui/select_ui.h"
#include "game/ui/set_ui.h"
#include "game/ui/tip_box_ui.h"
#include "game/ui/ui_lookup.h"
#include "harness/game_harness.h"
#include "uikit/button.h"
#include "uikit/root.h"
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

class Game : public testkit::GameHarness {
public:
    // `before` runs on the fresh saved settings before the scene loads.
    explicit Game(const std::function<void(eng::Prefs&)>& before = {})
        : GameHarness(Options(before)) {
        EXPECT_TRUE(loaded) << "the game scene did not load";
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

private:
    static testkit::GameOptions Options(const std::function<void(eng::Prefs&)>& before) {
        testkit::GameOptions o;
        o.seed = 11;
        o.before = before;
        return o;
    }
};

}  // namespace extras
