// tuoluo: picks the drivers (window or headless), opens the saved settings, registers the
// game and runs the frame loop. See --help for the options.
#include <cstdio>
#include <memory>
#include <string>

#include "apps/tuoluo/host.h"
#include "apps/tuoluo/options.h"
#include "apps/tuoluo/prefs_tool.h"
#include "apps/tuoluo/replay_header.h"
#include "apps/tuoluo/replay_session.h"
#include "engine/core/clip.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

// Opens the saved settings as the options need them and says what was wrong. Null when the
// program must stop; *code is then its exit code.
std::unique_ptr<eng::Prefs> OpenPrefs(const app::Options& options, bool readOnly, int* code) {
    eng::Prefs::Opened opened = eng::Prefs::Open(
        options.dataDir, readOnly ? eng::Prefs::Access::ReadOnly : eng::Prefs::Access::ReadWrite);
    for (const std::string& line : opened.warnings) eng::Log::Warning("Prefs", line);
    *code = 1;
    switch (opened.status) {
        case eng::Prefs::Opened::Status::Ok:
            if (!opened.error.empty()) eng::Log::Error("Prefs", opened.error);
            return std::move(opened.prefs);
        case eng::Prefs::Opened::Status::InUse:
            eng::Log::Error("Main", "TuoLuo is already running with " + options.dataDir);
            return nullptr;
        case eng::Prefs::Opened::Status::Newer:
            eng::Log::Error("Main", eng::Prefs::FileIn(options.dataDir) +
                                        " was made by a newer version of TuoLuo (" + opened.error +
                                        "); it is left as it is");
            return nullptr;
        case eng::Prefs::Opened::Status::Failed:
            eng::Log::Error("Prefs", opened.error);
            return nullptr;
    }
    return nullptr;
}

int Main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "tuoluo: %s\n", eng::ClipLongValues(error).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tuoluo %s\n", app::ProgramVersion().c_str());
        return 0;
    }
    // A replay brings its own settings: the player's store is not even opened.
    if (!options.replay.empty()) return app::RunReplay(options);
    if (options.dataDir.empty()) options.dataDir = app::DefaultDataDir();
    // Bad values are refused before the store is even opened.
    app::ParsedPrefs parsed;
    if (!app::ParsePrefs(options.prefsSet, &parsed, &error)) {
        std::fprintf(stderr, "tuoluo: %s\n", eng::ClipLongValues(error).c_str());
        return 2;
    }

    if (app::host::OpensStoreInEngine() && !options.prefsDump && options.prefsSet.empty())
        return app::host::Run(options, nullptr);
    int code = 0;
    bool dumpOnly = options.prefsDump && options.prefsSet.empty();
    std::unique_ptr<eng::Prefs> prefs = OpenPrefs(options, dumpOnly, &code);
    if (!prefs) return code;
    if (!options.prefsSet.empty()) {
        if (prefs->saving() == eng::Prefs::Saving::Off) {
            eng::Log::Error("Main", "--prefs-set cannot save: " + prefs->savingProblem());
            return 1;
        }
        app::ApplyPrefs(*prefs, parsed);
        if (!prefs->Flush()) {
            eng::Log::Error("Main", "--prefs-set cannot save: " + prefs->savingProblem());
            return 1;
        }
    }
    if (options.prefsDump) {
        std::printf("%s\n", app::DumpPrefs(*prefs).c_str());
        return 0;
    }
    return app::host::Run(options, std::move(prefs));
}

}  // namespace

int main(int argc, char** argv) {
    int code = Main(argc, argv);
    app::host::Ended(code);
    return code;
}
