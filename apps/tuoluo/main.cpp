// tuoluo: picks the drivers (window or headless), opens the saved settings, registers the
// game and runs the frame loop. See --help for the options.
#include <cstdio>
#include <memory>
#include <string>

#include "apps/tuoluo/options.h"
#include "apps/tuoluo/prefs_tool.h"
#include "apps/tuoluo/replay_session.h"
#include "apps/tuoluo/session.h"
#ifdef __EMSCRIPTEN__
#include "apps/tuoluo/web/browser_host.h"
#endif
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "tuoluo: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    // A replay brings its own settings: the player's store is not even opened.
    if (!options.replay.empty()) return app::RunReplay(options);
    if (options.dataDir.empty()) options.dataDir = app::DefaultDataDir();

    if (options.prefsDump || !options.prefsSet.empty()) {
        std::string openError;
        std::unique_ptr<eng::Prefs> prefs = eng::Prefs::Open(options.dataDir, &openError);
        if (!openError.empty()) std::fprintf(stderr, "tuoluo: %s\n", openError.c_str());
        if (!prefs) return 1;
        if (!app::ApplyPrefs(*prefs, options.prefsSet, &error)) {
            std::fprintf(stderr, "tuoluo: %s\n", error.c_str());
            return 2;
        }
        if (options.prefsDump) {
            std::printf("%s\n", app::DumpPrefs(*prefs).c_str());
            return 0;
        }
    }
#ifdef __EMSCRIPTEN__
    return app::RunInBrowser(options);
#else
    return app::RunGame(options);
#endif
}
