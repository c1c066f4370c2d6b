/*
 * Plays a recording back and turns the outcome into an exit code. RunReplay reads the file, checks
 * its header, seeds a store in a temporary folder, and only then builds an engine on that store
 * with the recorded seed. The stage, the game and the checker are set up before the start scene
 * loads; the checker then runs the frames, and its counts and mismatch text decide the result.
 * Whatever keeps the run from starting returns 2, whereas a run that played but proved nothing, or
 * proved a difference, returns 1.
 */
#include "apps/tuoluo/replay_session.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "apps/tuoluo/prefs_tool.h"
#include "apps/tuoluo/replay_header.h"
#include "apps/tuoluo/session.h"
#include "engine/assets/json_parse.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/sdl/sdl_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_device.h"
#include "engine/replay/replay.h"
#include "engine/runtime/engine.h"
#include "game/battle/update_order.h"
#include "game/registry.h"
#include "game/replay/replay_checker.h"
#include "uikit/stage.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Returns the exit code itself, so that RunReplay can report and leave in one statement.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "tuoluo: cannot replay: %s\n", why.c_str());
    return 2;
}

// A folder of our own under the system's temporary folder, removed with this object.
class TempDir {
public:
    bool Make(std::string* error) {
        // A TMPDIR that names nothing or a file makes the throwing form abort the program:
        // the system's own folder then.
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) {
            eng::Log::Warning("Replay",
                              "TMPDIR is not a folder (" + ec.message() + "); using /tmp");
            base = "/tmp";
        }
        std::string pattern = (base / "tuoluo-replay.XXXXXX").string();
        // mkdtemp creates the folder and replaces the six X in place, so it needs a writable
        // string, which holds the real path afterwards.
        if (!mkdtemp(pattern.data())) {
            // Saved at once, because building the message below may change errno.
            int err = errno;
            *error = "cannot make a temporary folder for the replay's saved settings in " +
                     base.string() + ": " + std::strerror(err);
            return false;
        }
        // Set only on success: an empty path_ tells the destructor that there is nothing to
        // remove.
        path_ = pattern;
        return true;
    }
    // The error_code form ignores a failed removal; an exception leaving a destructor would end
    // the program.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Writes the recorded settings, typed as the dump has them, into a fresh store in `dir`, and
// checks that the store now dumps exactly as the recording did.
bool SeedStore(const ReplayHeader& header, const std::string& dir, std::string* error) {
    nlohmann::json saved = eng::ParseJson(header.prefs).value;
    if (saved.is_discarded() || !saved.is_object()) {
        *error = "the replay's saved settings are not a JSON object";
        return false;
    }
    eng::Prefs::Opened opened = eng::Prefs::Open(dir);
    std::unique_ptr<eng::Prefs> prefs = std::move(opened.prefs);
    if (!prefs || prefs->saving() == eng::Prefs::Saving::Off) {
        *error = "cannot make the replay's store: " + opened.error;
        return false;
    }
    for (const auto& [key, value] : saved.items()) {
        // An integer that does not fit an int is refused, not cut down: 3000000000 fails this
        // test, is neither float nor text, and so reaches the last branch.
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int>::max()) {
            prefs->SetInt(key, static_cast<int>(value.get<int64_t>()));
        } else if (value.is_number_float()) {
            // Through the dump's own digits, which read back as the float that was saved.
            prefs->SetFloat(key, std::strtof(value.dump().c_str(), nullptr));
        } else if (value.is_string()) {
            prefs->SetString(key, value.get<std::string>());
        } else {
            *error = "the replay's saved setting \"" + key + "\" is not an int, float or text";
            return false;
        }
    }
    // An exact text comparison, so it catches a value the store changed as well as a header that
    // DumpPrefs would format differently, say with another indent.
    if (DumpPrefs(*prefs) != header.prefs) {
        *error = "the replay's saved settings do not read back as they were recorded";
        return false;
    }
    // Goes beside the store because this folder becomes the engine's dataDir. When the recording
    // had no ads.json none is made, so the run starts without one too.
    if (header.adsJson) {
        std::FILE* ads = std::fopen((dir + "/ads.json").c_str(), "wb");
        bool written = ads && std::fwrite(header.adsJson->data(), 1, header.adsJson->size(), ads) ==
                                  header.adsJson->size();
        // fclose writes out what is still buffered, so a full disk may show only here, after
        // fwrite reported success.
        if (ads && std::fclose(ads) != 0) written = false;
        if (!written) {
            *error = "cannot write the replay's ads.json";
            return false;
        }
    }
    return true;
}

// A window that cannot be opened is no failure: null drivers of the recorded size take its place,
// and *headless tells the caller which kind it got.
bool MakeReplayDrivers(const Options& options, const ReplayHeader& header, eng::Drivers* drivers,
                       bool* headless) {
    *headless = true;
    if (!options.headless) {
        eng::WindowOptions window;
        window.width = header.width;
        window.height = header.height;
        window.gles = options.gles;
        std::string error;
        if (eng::MakeWindowedDrivers(window, drivers, &error)) {
            *headless = false;
            return true;
        }
        eng::Log::Info("Replay", "no window (" + error + "); checking headless instead");
    }
    *drivers = eng::MakeNullDrivers(false, header.width, header.height);
    return true;
}

}  // namespace

int RunReplay(const Options& options) {
    eng::Replay replay;
    std::string error;
    if (!eng::ReadReplayFile(options.replay, &replay, &error)) return Refuse(error);
    ReplayHeader header;
    if (!ReplayHeader::FromJson(replay.header, &header, &error)) return Refuse(error);
    // Checked before the temporary folder is made, so a replay of another version or with other
    // data leaves nothing on disk.
    if (std::string why = ReplayRefusal(header, AssetsDir()); !why.empty()) return Refuse(why);
    // Declared before the engine on purpose: locals are destroyed in reverse order, so the engine
    // is gone before its data folder is removed.
    TempDir store;
    if (!store.Make(&error) || !SeedStore(header, store.path(), &error)) return Refuse(error);
    if (!replay.finished)
        eng::Log::Warning("Replay",
                          "the recording has no end (its program stopped early); playing "
                          "its " +
                              std::to_string(replay.frames.size()) + " frames");

    eng::Drivers drivers;
    bool headless = true;
    MakeReplayDrivers(options, header, &drivers, &headless);
    eng::EngineConfig config;
    config.assetsDir = AssetsDir();
    config.dataDir = store.path();
    config.seed = header.seed;
    config.headless = headless;
    eng::Engine engine(config, std::move(drivers));
    // Has to be asked for before the first frame, since the picture is taken only after
    // checker->Run() returns.
    if (!options.screenshot.empty() && engine.renderDevice())
        engine.renderDevice()->KeepFrames(true);
    // The drawable may come out different from the size asked for. The run goes on all the same,
    // and the checkpoints decide whether it matched.
    int w = engine.platform().DrawableWidth(), h = engine.platform().DrawableHeight();
    if (w != header.width || h != header.height)
        eng::Log::Error("Replay", "the window is " + std::to_string(w) + "x" + std::to_string(h) +
                                      " pixels, the recording's was " +
                                      std::to_string(header.width) + "x" +
                                      std::to_string(header.height) + ": it may not match");

    // From here the set-up follows Session::Start: stage, game, then the checker where a recording
    // has its recorder, then the first scene. Keep the two in step, as a difference in set-up
    // could alter the run being compared.
    ui::StageOptions stageOptions;
    stageOptions.fontPath = options.fontPath;
    stageOptions.windowUpdateOrder = game::update_order::kWindows;
    ui::Stage stage(engine, stageOptions);
    game::RegisterGame(engine);
    // Attached before the first scene loads, at the point where Session::Start begins recording.
    std::unique_ptr<game::ReplayChecker> checker =
        game::ReplayChecker::Attach(engine, replay, &error);
    if (!checker) return Refuse(error);
    if (!engine.scenes().LoadSceneNow(engine.scenes().buildList().front())) {
        eng::Log::Error("Main", "the start scene is missing; cannot start");
        return 2;
    }
    checker->Run();
    // Taken before the result is judged, so a run that differed gets its picture too. A failure
    // here is logged but leaves the exit code alone, which speaks only for the checkpoints.
    if (!options.screenshot.empty()) {
        eng::RenderDevice* device = engine.renderDevice();
        // Beside the target and renamed over it, as every output of the program.
        eng::OutputFile picture;
        bool ok = false;
        if (!device)
            error = "a headless check draws nothing (play the replay in a window to see it)";
        else if (picture.Open(options.screenshot, &error))
            ok = device->Screenshot(picture.temporaryPath(), &error) && picture.Commit(&error);
        if (!ok) eng::Log::Error("Main", "screenshot " + options.screenshot + " failed: " + error);
    }

    // A mismatch is judged first, so it is reported even when no checkpoint matched before it.
    if (!checker->mismatch().empty()) {
        std::printf("replay: %s\n", checker->mismatch().c_str());
        return 1;
    }
    // Without a checkpoint nothing was compared: that is no proof the run matched.
    if (checker->checkpointsMatched() == 0) {
        std::printf(
            "replay: %zu of %zu frames played, but the replay holds no checkpoint among "
            "them: nothing was checked\n",
            checker->framesPlayed(), replay.frames.size());
        return 1;
    }
    std::printf("replay: %zu of %zu frames, %zu checkpoints, every one matched%s\n",
                checker->framesPlayed(), replay.frames.size(), checker->checkpointsMatched(),
                checker->quit() ? " (stopped when the window closed)" : "");
    // Closing the window early naturally leaves checkpoints over, and that still counts as
    // success. Left over after a full run, they belong to frames the recording does not hold, so
    // they were never compared and the result is 1.
    if (checker->checkpointsLeft() > 0 && !checker->quit()) {
        std::printf("replay: %zu checkpoints lie past the last frame\n",
                    checker->checkpointsLeft());
        return 1;
    }
    return 0;
}

}  // namespace app
