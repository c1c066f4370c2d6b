/*
 * Builds the whole game on one engine from a single options struct and advances it in fixed steps
 * of a sixtieth of a second. The constructor registers the game, lets the caller edit the saved
 * settings and only then loads the start scene, so that scene already meets the edited settings.
 * Waiting of any length comes down to repeated engine frames, so game time moves only when a test
 * asks for it.
 */
#include "harness/game_harness.h"

#include <utility>

#include "engine/drivers/null/null_drivers.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"

namespace testkit {
namespace {

eng::EngineConfig ConfigOf(const GameOptions& o) {
    eng::EngineConfig config;
    config.assetsDir = o.assetsDir;  // dataDir stays empty: in-memory saved settings
    config.seed = o.seed;
    config.developerMode = o.developerMode;
    config.preferredLocales = o.preferredLocales;
    config.language = o.language;
    return config;
}

eng::Drivers DriversOf(GameOptions& o) {
    // Moves the caller's drivers out of the options, so this may run only once per options object.
    return o.drivers ? std::move(*o.drivers) : eng::MakeNullDrivers(/*render=*/false);
}

}  // namespace

GameHarness::GameHarness(GameOptions options)
    : engine(ConfigOf(options), DriversOf(options), std::move(options.prefs)), stage(engine) {
    game::RegisterGame(engine);
    if (options.before) options.before(engine.prefs());
    if (options.start) Start();
}

GameHarness::~GameHarness() = default;

bool GameHarness::Start() {
    loaded = engine.scenes().LoadSceneNow("Start") &&
             RunUntil([] { return game::GameMainUI::GetInstance() != nullptr; }, 1);
    Frames(1);
    return loaded;
}

void GameHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
}

void GameHarness::Seconds(double seconds) {
    // Adding 0.5 before the cut rounds to the nearest frame: 0.99 s gives 59.9, hence 59 frames.
    Frames(static_cast<int>(seconds * 60.0 + 0.5));
}

bool GameHarness::RunUntil(const std::function<bool()>& done, double limit) {
    // The condition is tested before each frame and once after the last, so a limit of 1 means up
    // to 60 frames and 61 tests; a condition that already holds costs no frame.
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
        if (done()) return true;
        engine.Frame(kFrame);
    }
    return done();
}

double GameHarness::now() const {
    return const_cast<eng::Engine&>(engine).time().time;
}

game::GameMainUI& GameHarness::main() {
    return *game::GameMainUI::GetInstance();
}

}  // namespace testkit
