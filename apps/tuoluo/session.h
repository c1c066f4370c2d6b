// One run of the game: engine, drivers, game registration, loop and the review modes.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "apps/tuoluo/options.h"

namespace eng {
class Engine;
class OutputFile;
class Prefs;
}  // namespace eng
namespace ui {
class Stage;
}
namespace game {
class ReplayRecorder;
}

namespace app {

// A run that a host can drive one frame at a time (a browser's animation frames) or to the
// end (RunGame). Modes that play by themselves (autoplay, headless demos) always run whole.
class Session {
public:
    // Runs on the saved settings the program already opened; null opens them from the
    // options' data directory.
    explicit Session(const Options& options, std::unique_ptr<eng::Prefs> prefs = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Makes the drivers and the engine and loads the first scene. False when the run cannot
    // start; exitCode() then says how it ended.
    bool Start();
    // True when the host must call Frame() until it returns false; false when Run() plays it.
    bool framed() const { return framed_; }
    // One frame; false once the run is over (quit asked, frame limit reached).
    bool Frame();
    // Plays a self-running mode, or frames until over; then Finish().
    void Run();
    // After the last frame: the screenshot, if asked. Returns the exit code.
    int Finish();
    int exitCode() const { return exitCode_; }

    eng::Engine& engine() { return *engine_; }
    ui::Stage& stage() { return *stage_; }

private:
    Options options_;
    std::unique_ptr<eng::Prefs> prefs_;  // until the engine takes them
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<ui::Stage> stage_;
    std::unique_ptr<game::ReplayRecorder> recording_;
    std::unique_ptr<eng::OutputFile> matchJsonFile_;
    std::string matchJsonError_;  // why a write to it failed; reported at the end
    bool headless_ = true;
    bool review_ = false;
    bool framed_ = false;
    int autoplay_ = 0;
    uint64_t frameLimit_ = 0;  // 0: none
    uint64_t framesRun_ = 0;
    int exitCode_ = 0;
};

// The exit code of a run that played to its end but could not save all of its progress.
inline constexpr int kExitUnsaved = 3;

// Returns the process exit code: 0, or 1 when the game could not start or run to its end (a
// missing home screen, top or arena; an autoplay match that never ended; an output that
// could not be written whole), kExitUnsaved when progress was not saved.
int RunGame(const Options& options, std::unique_ptr<eng::Prefs> prefs = nullptr);
// Where the assets are: next to the binary's build tree, or $TUOLUO_ASSETS for installs.
std::string AssetsDir();

}  // namespace app
