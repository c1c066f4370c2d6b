#include "apps/tuoluo/session.h"

#include "apps/tuoluo/gallery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "apps/tuoluo/prefs_tool.h"
#include "apps/tuoluo/replay_header.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/utf8.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/sdl/sdl_drivers.h"
#include "engine/drivers/sdl/sdl_locales.h"
#include "engine/platform/capabilities.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_device.h"
#include "engine/runtime/engine.h"
#include "game/autoplay/autoplay.h"
#include "game/battle/update_order.h"
#include "game/lang/language_setting.h"
#include "game/registry.h"
#include "game/replay/replay_recorder.h"
#include "uikit/gallery.h"
#include "uikit/stage.h"

namespace app {

namespace {

constexpr int kDemoMatches = 3;

bool MakeDrivers(const Options& options, eng::Drivers* drivers, bool* headless) {
    *headless = options.headless;
    if (!options.headless) {
        eng::WindowOptions window;
        window.gles = options.gles;
        window.dataDir = options.dataDir;
        // Panels open only in developer mode; without it ImGui would only cost start-up
        // (its cursors, its GL state) and, on software WebGL, a frame's worth of drawing.
        window.devui = options.dev;
        if constexpr (eng::capabilities::kOnlyGles) window.gles = true;  // WebGL 2 is ES 3.0
        if (options.width > 0) window.width = options.width, window.height = options.height;
        std::string error;
        if (eng::MakeWindowedDrivers(window, drivers, &error)) return true;
        eng::Log::Warning("Main", "no window (" + error + "); running headless instead");
        *headless = true;
    }
    // Headless, nothing would show what is drawn: no render device, no draw work.
    *drivers = options.width > 0 ? eng::MakeNullDrivers(false, options.width, options.height)
                                 : eng::MakeNullDrivers(false);
    return true;
}

// Every line of the run goes to tuoluo.log in the data folder; the terminal keeps warnings
// and errors unless asked for more.
void StartLog(const Options& options) {
    eng::Log::SetTerminalLevel(options.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    std::string path = (std::filesystem::path(options.dataDir) / "tuoluo.log").string();
    std::string error;
    if (!eng::Log::OpenFile(path, eng::Log::kDefaultFileBytes, &error))
        eng::Log::Warning("Main", error + "; logging to the terminal only");
    eng::Log::Info("Main", "TuoLuo " + ProgramVersion());
}

// What a replay of this run needs to know about its start.
ReplayHeader MakeReplayHeader(eng::Engine& engine) {
    ReplayHeader header;
    header.version = ProgramVersion();
    header.seed = engine.config().seed;
    header.width = engine.platform().DrawableWidth();
    header.height = engine.platform().DrawableHeight();
    header.windowed = !engine.config().headless;
    header.prefs = DumpPrefs(engine.prefs());
    if (!engine.config().dataDir.empty()) {
        std::string text, error;
        // A file that is not UTF-8 is never read as settings (the defaults, as without one),
        // and could not be kept in the replay's JSON as it is.
        if (eng::ReadRegularFile(engine.config().dataDir + "/ads.json", &text, &error) &&
            eng::IsValidUtf8(text))
            header.adsJson = std::move(text);
    }
    header.data = HashDataFiles(AssetsDir());
    return header;
}

// Why `target` must not be written as the output of `option`: the saves, their log and lock
// and the game's log would be overwritten by it, and what is not a regular file (a FIFO)
// would block. Empty when it may.
std::string RefusedOutput(const char* option, const std::string& target,
                          const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path wanted = fs::weakly_canonical(fs::absolute(target, ec), ec);
    std::string store = eng::Prefs::FileIn(dataDir);
    const fs::path dir(dataDir);
    for (const std::string& kept :
         {store, store + "-wal", store + "-shm", store + "-journal", (dir / "prefs.lock").string(),
          (dir / "tuoluo.log").string(), (dir / "tuoluo.log.1").string()}) {
        std::error_code keptEc;
        fs::path protectedPath = fs::weakly_canonical(fs::absolute(kept, keptEc), keptEc);
        if (eng::SameFile(target, kept) || (!ec && !keptEc && wanted == protectedPath))
            return std::string(option) + " " + target + " would overwrite the game's own " + kept;
    }
    if (std::string why = eng::NotARegularFile(target); !why.empty())
        return std::string(option) + ": " + why;
    return {};
}

game::AutoplayPolicy PolicyOf(const Options& options) {
    game::AutoplayPolicy policy;
    policy.takeAds = options.autoplayAds == "always";
    const std::string& s = options.autoplaySkill;
    // A word outside the four listed falls through to AsOffered without an error.
    policy.skill = s == "none"  ? game::AutoplayPolicy::Skill::None
                   : s == "zjl" ? game::AutoplayPolicy::Skill::Impact
                   : s == "hzl" ? game::AutoplayPolicy::Skill::Recoil
                   : s == "tj"  ? game::AutoplayPolicy::Skill::Volume
                                : game::AutoplayPolicy::Skill::AsOffered;
    policy.seed = options.seed;
    return policy;
}

}  // namespace

std::string AssetsDir() {
    // A variable that is set but empty counts as unset and gives the compiled-in folder.
    if (const char* dir = std::getenv("TUOLUO_ASSETS"); dir && *dir) return dir;
    return TUOLUO_ASSETS_DIR;
}

Session::Session(const Options& options, std::unique_ptr<eng::Prefs> prefs)
    : options_(options), prefs_(std::move(prefs)) {}

// The recorder and the stage were built on *engine_, so both must go before it. The unique_ptr
// members also need complete types to be destroyed, and the header only forward-declares them.
Session::~Session() {
    recording_.reset();
    stage_.reset();
    engine_.reset();
}

bool Session::Start() {
    StartLog(options_);
    eng::Drivers drivers;
    MakeDrivers(options_, &drivers, &headless_);

    eng::EngineConfig config;
    config.assetsDir = AssetsDir();
    config.dataDir = options_.dataDir;
    config.seed = options_.seed;
    config.headless = headless_;
    config.developerMode = options_.dev;
    config.language = options_.language;
    config.lateClips = options_.lateClips;
    if (options_.locales)
        config.preferredLocales = *options_.locales;
    else
        config.preferredLocales = eng::SdlPreferredLocales();
    engine_ = std::make_unique<eng::Engine>(config, std::move(drivers), std::move(prefs_));
    // The picture asked for is read back after the last frame, so frames are kept for it.
    if (!options_.screenshot.empty() && engine_->renderDevice())
        engine_->renderDevice()->KeepFrames(true);
    if (options_.safeArea) engine_->platform().SetSafeAreaInsets(*options_.safeArea);

    ui::StageOptions stageOptions;
    stageOptions.fontPath = options_.fontPath;
    stageOptions.windowUpdateOrder = game::update_order::kWindows;
    stage_ = std::make_unique<ui::Stage>(*engine_, stageOptions);
    game::RegisterGame(*engine_);
    for (const auto& [option, target] : {std::pair{"--record", options_.record},
                                         std::pair{"--autoplay-json", options_.autoplayJson},
                                         std::pair{"--screenshot", options_.screenshot}}) {
        if (target.empty()) continue;
        if (std::string why = RefusedOutput(option, target, options_.dataDir); !why.empty()) {
            eng::Log::Error("Main", why);
            return exitCode_ = 2, false;
        }
    }
    if (!options_.record.empty()) {
        std::string error;
        recording_ = game::ReplayRecorder::Start(*engine_, options_.record,
                                                 MakeReplayHeader(*engine_).ToJson(), &error);
        if (!recording_) {
            eng::Log::Error("Main", error);
            return exitCode_ = 2, false;
        }
    }
    if (!options_.autoplayJson.empty()) {
        // Beside the target until the run is over: a run cut short leaves the old file.
        std::string error;
        matchJsonFile_ = std::make_unique<eng::OutputFile>();
        if (!matchJsonFile_->Open(options_.autoplayJson, &error)) {
            matchJsonFile_.reset();
            eng::Log::Error("Main",
                            error.empty() ? "cannot write " + options_.autoplayJson : error);
            return exitCode_ = 2, false;
        }
    }
    review_ = !options_.prefabGallery.empty() || !options_.uiGallery.empty();
    if (!options_.prefabGallery.empty()) {
        if (!ShowPrefabGallery(*engine_, options_.prefabGallery)) return exitCode_ = 1, false;
    } else if (!options_.uiGallery.empty()) {
        // The package's texts by id, in the language the game would speak.
        game::UseLanguage(*engine_, game::StartLanguage(*engine_));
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
        eng::Log::Warning("Main", "no display: playing a headless demo of " +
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
    // Tested before and after the tick, so the host learns of the end in the same call. With a
    // limit of 5, the fifth call ticks and returns false; a sixth would return false without
    // ticking.
    if (engine_->quitRequested() || (frameLimit_ && framesRun_ >= frameLimit_)) return false;
    engine_->Tick();
    ++framesRun_;
    return !engine_->quitRequested() && !(frameLimit_ && framesRun_ >= frameLimit_);
}

void Session::Run() {
    if (autoplay_ > 0) {
        game::AutoplayPolicy policy = PolicyOf(options_);
        if (matchJsonFile_) {
            policy.matchJson = [this](std::string_view text) {
                if (matchJsonError_.empty())
                    matchJsonFile_->Write(text.data(), text.size(), &matchJsonError_);
            };
        }
        game::Autoplay bot(
            *engine_, autoplay_, [](std::string_view text) { eng::WriteText(stdout, text); },
            policy);
        if (bot.Run(options_.frames.value_or(0)).gaveUp) exitCode_ = 1;
    } else {
        engine_->Run(frameLimit_);
    }
}

int Session::Finish() {
    if (recording_) {
        recording_->Finish();
        if (!recording_->failure().empty()) {
            eng::Log::Error(
                "Main", "--record " + options_.record + " is incomplete: " + recording_->failure());
            exitCode_ = std::max(exitCode_, 1);
        }
    }
    if (matchJsonFile_) {
        std::string error = matchJsonError_;
        if (!error.empty() || !matchJsonFile_->Commit(&error)) {
            eng::Log::Error("Main",
                            error.empty() ? "cannot write " + options_.autoplayJson : error);
            exitCode_ = std::max(exitCode_, 1);
        }
        matchJsonFile_.reset();
    }
    if (!options_.screenshot.empty()) {
        eng::RenderDevice* device = engine_->renderDevice();
        std::string error;
        eng::OutputFile picture;
        bool ok = false;
        if (!device) {
            error =
                "a headless run draws nothing (run it with a window; under Xvfb without a "
                "screen)";
        } else if (picture.Open(options_.screenshot, &error)) {
            ok = device->Screenshot(picture.temporaryPath(), &error) && picture.Commit(&error);
        }
        if (!ok) {
            if (error.empty()) error = "the picture could not be read back or written";
            eng::Log::Error("Main", "screenshot " + options_.screenshot + " failed: " + error);
            return exitCode_ = 1;
        }
        eng::Log::Info("Main", "wrote " + options_.screenshot);
    }
    // The game asks to stop with a code when it cannot go on (no top, no arena).
    exitCode_ = std::max(exitCode_, engine_->exitCode());
    // Progress that never reached the disk is an outcome of its own, not a normal end.
    eng::Prefs& prefs = engine_->prefs();
    prefs.FlushAtExit();
    if (exitCode_ == 0 && prefs.progressLost()) exitCode_ = kExitUnsaved;
    return exitCode_;
}

int RunGame(const Options& options, std::unique_ptr<eng::Prefs> prefs) {
    Session session(options, std::move(prefs));
    if (!session.Start()) return session.exitCode();
    session.Run();
    return session.Finish();
}

}  // namespace app
