#include "apps/tuoluo/session.h"

#include "apps/tuoluo/gallery.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/render/render_device.h"
#include "game/autoplay/autoplay.h"
#include "game/registry.h"
#include "uikit/gallery.h"
#include "uikit/stage.h"

#if TUOLUO_HAS_WINDOW
#include "engine/drivers/sdl/sdl_drivers.h"
#endif

namespace app {

namespace {

constexpr int kDemoMatches = 3;

// Where the assets are: next to the binary's build tree, or overridden for installs.
std::string AssetsDir() {
    if (const char* dir = std::getenv("TUOLUO_ASSETS"); dir && *dir) return dir;
    return TUOLUO_ASSETS_DIR;
}

bool MakeDrivers(const Options& options, eng::Drivers* drivers, bool* headless) {
    *headless = options.headless;
#if TUOLUO_HAS_WINDOW
    if (!options.headless) {
        eng::WindowOptions window;
        window.gles = options.gles;
        std::string error;
        if (eng::MakeWindowedDrivers(window, drivers, &error)) return true;
        eng::Log::Info("Main", "no window (" + error + "); running headless instead");
        *headless = true;
    }
#else
    *headless = true;
#endif
    // Headless, nothing would show what is drawn: no render device, no draw work.
    *drivers = eng::MakeNullDrivers(false);
    return true;
}

}  // namespace

int RunGame(const Options& options) {
    eng::Drivers drivers;
    bool headless = true;
    MakeDrivers(options, &drivers, &headless);

    eng::EngineConfig config;
    config.assetsDir = AssetsDir();
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.headless = headless;
    eng::Engine engine(config, std::move(drivers));

    ui::Stage stage(engine);
    game::RegisterGame(engine);
    bool review = !options.prefabGallery.empty() || !options.uiGallery.empty();
    if (!options.prefabGallery.empty()) {
        if (!ShowPrefabGallery(engine, options.prefabGallery)) return 1;
    } else if (!options.uiGallery.empty()) {
        if (!ui::ShowGallery("UI/TuoLuo", options.uiGallery)) return 1;
    } else if (!engine.scenes().LoadSceneNow(engine.scenes().buildList().front())) {
        eng::Log::Error("Main", "the start scene is missing; cannot start");
        return 1;
    }

    int autoplay = options.autoplay;
    // A player who asked for a window but has no display still sees the game play.
    bool noDisplay = !options.headless && headless;
    if (noDisplay && autoplay == 0 && !options.frames && !review) {
        autoplay = kDemoMatches;
        eng::Log::Info("Main", "no display: playing a headless demo of " +
                                   std::to_string(autoplay) + " matches");
    }
    if (autoplay > 0 && !review) {
        game::Autoplay bot(engine, autoplay, std::cout);
        bot.Run(options.frames.value_or(0));
    } else {
        // Headless with no limit would never end: a short demo unless frames are given.
        uint64_t frames = options.frames.value_or(headless && !review ? 600 : 0);
        if (review && !options.frames) frames = 5;
        if (headless && !options.frames && !review) {
            eng::Log::Info("Main", "headless: running " + std::to_string(frames) + " frames");
        }
        engine.Run(frames);
    }

    if (!options.screenshot.empty()) {
        eng::RenderDevice* device = engine.renderDevice();
        std::string error;
        if (!device || !device->Screenshot(options.screenshot, &error)) {
            eng::Log::Error("Main", "screenshot " + options.screenshot + " failed: " + error);
            return 1;
        }
        eng::Log::Info("Main", "wrote " + options.screenshot);
    }
    return 0;
}

}  // namespace app
