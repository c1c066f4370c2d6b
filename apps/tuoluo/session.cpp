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
        window.dataDir = options.dataDir;
#ifdef __EMSCRIPTEN__
        window.gles = true;  // WebGL 2 is OpenGL ES 3.0
        window.devui = false;
#endif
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

Session::Session(const Options& options) : options_(options) {}

Session::~Session() {
    stage_.reset();
    engine_.reset();
}

bool Session::Start() {
    eng::Drivers drivers;
    MakeDrivers(options_, &drivers, &headless_);

    eng::EngineConfig config;
    config.assetsDir = AssetsDir();
    config.dataDir = options_.dataDir;
    config.seed = options_.seed;
    config.headless = headless_;
    engine_ = std::make_unique<eng::Engine>(config, std::move(drivers));

    ui::StageOptions stageOptions;
    stageOptions.fontPath = options_.fontPath;
    stage_ = std::make_unique<ui::Stage>(*engine_, stageOptions);
    game::RegisterGame(*engine_);
    review_ = !options_.prefabGallery.empty() || !options_.uiGallery.empty();
    if (!options_.prefabGallery.empty()) {
        if (!ShowPrefabGallery(*engine_, options_.prefabGallery)) return exitCode_ = 1, false;
    } else if (!options_.uiGallery.empty()) {
        if (!ui::ShowGallery("UI/TuoLuo", options_.uiGallery)) return exitCode_ = 1, false;
    } else if (!engine_->scenes().LoadSceneNow(engine_->scenes().buildList().front())) {
        eng::Log::Error("Main", "the start scene is missing; cannot start");
        return exitCode_ = 1, false;
    }

    autoplay_ = options_.autoplay;
    // A player who asked for a window but has no display still sees the game play.
    bool noDisplay = !options_.headless && headless_;
    if (noDisplay && autoplay_ == 0 && !options_.frames && !review_) {
        autoplay_ = kDemoMatches;
        eng::Log::Info("Main", "no display: playing a headless demo of " +
                                   std::to_string(autoplay_) + " matches");
    }
    if (review_) autoplay_ = 0;
    // Headless with no limit would never end: a short demo unless frames are given.
    frameLimit_ = options_.frames.value_or(headless_ && !review_ ? 600 : 0);
    if (review_ && !options_.frames) frameLimit_ = 5;
    if (headless_ && !options_.frames && !review_ && autoplay_ == 0) {
        eng::Log::Info("Main", "headless: running " + std::to_string(frameLimit_) + " frames");
    }
    framed_ = autoplay_ == 0 && !headless_;
    return true;
}

bool Session::Frame() {
    if (engine_->quitRequested() || (frameLimit_ && framesRun_ >= frameLimit_)) return false;
    engine_->Tick();
    ++framesRun_;
    return !engine_->quitRequested() && !(frameLimit_ && framesRun_ >= frameLimit_);
}

void Session::Run() {
    if (autoplay_ > 0) {
        game::Autoplay bot(*engine_, autoplay_, std::cout);
        bot.Run(options_.frames.value_or(0));
    } else {
        engine_->Run(frameLimit_);
    }
}

int Session::Finish() {
    if (!options_.screenshot.empty()) {
        eng::RenderDevice* device = engine_->renderDevice();
        std::string error;
        if (!device || !device->Screenshot(options_.screenshot, &error)) {
            eng::Log::Error("Main", "screenshot " + options_.screenshot + " failed: " + error);
            return exitCode_ = 1;
        }
        eng::Log::Info("Main", "wrote " + options_.screenshot);
    }
    return exitCode_;
}

int RunGame(const Options& options) {
    Session session(options);
    if (!session.Start()) return session.exitCode();
    session.Run();
    return session.Finish();
}

}  // namespace app
