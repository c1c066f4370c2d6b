// Cost of one headless frame of a battle against 20 enemy tops, on the real game scene, and
// of its parts. The battle is reached as a player reaches it: a saved level high enough for
// 20 enemies, the start button, and the matchmaking until the camera lands. Nobody steers, so
// tops push each other out now and then; when fewer than 18 are left (or the match ends) a
// fresh battle is set up with the clock stopped. Two builds of the frame: as `tuoluo --headless`
// runs it (no render device, so no draw lists), and with the null render device that tests
// use, which builds the 3D frame and the UI's 2D lists every frame as a window would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <memory>

#include "engine/core/log.h"
#include "engine/drivers/null/null_drivers.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/battle/input_manager.h"
#include "game/data/data_infos.h"
#include "game/flow/game_main_ui.h"
#include "game/registry.h"
#include "game/ui/failed_ui.h"
#include "game/ui/success_ui.h"
#include "game/ui/ui_lookup.h"
#include "uikit/button.h"
#include "uikit/stage.h"
#include "uikit/window.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEnemies = 20;
constexpr int kKeepAtLeast = 18;
constexpr int kLevelFor20 = 54;  // min(level / 3, 18) + 2 enemies

using Clock = std::chrono::steady_clock;

// Time stamps taken from inside the frame by hooks at the edges of each phase.
struct Parts {
    Clock::time_point inputEnd, updatesBegin, updatesEnd, lateBegin, lateEnd, drawBegin, drawEnd;
    double physics = 0, components = 0, timersAndTweens = 0, uiTweens = 0, uiDraw = 0;
    void Add() {
        auto us = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        physics += us(inputEnd, updatesBegin);  // fixed steps and starts
        components += us(updatesBegin, updatesEnd);
        timersAndTweens += us(updatesEnd, lateBegin);
        uiTweens += us(lateBegin, lateEnd);
        uiDraw += us(drawBegin, drawEnd);
    }
};

class Battle {
public:
    Battle(uint64_t seed, bool draw)
        : engine_(Config(seed), eng::MakeNullDrivers(draw)), stage_(engine_) {
        game::RegisterGame(engine_);
        engine_.prefs().SetInt(game::DataInfos::Player_level, kLevelFor20);
        ok_ = engine_.scenes().LoadSceneNow("Start") &&
              RunUntil([] { return game::GameMainUI::GetInstance() != nullptr; }, 2);
        engine_.Frame(kFrame);
        if (!ok_) return;
        game::GameMainUI* main = game::GameMainUI::GetInstance();
        game::FindButton(game::GameMainUI::gcom_main_ui.get(), "btn_game")->FireClick();
        ok_ = RunUntil([] { return InBattle(); }, 30) && main->enemy_total_number == kEnemies;
    }

    static bool InBattle() {
        game::InputManager* input = game::InputManager::GetInstance();
        return input && input->isBattle;
    }
    bool ok() const { return ok_; }
    bool Fresh() const {
        return InBattle() && game::GameMainUI::GetInstance()->enemy_total_number >= kKeepAtLeast;
    }
    void Frame() { engine_.Frame(kFrame); }
    eng::Engine& engine() { return engine_; }

    void WatchParts(Parts* p) {
        engine_.AddHook(
            eng::HookPhase::Input, [p] { p->inputEnd = Clock::now(); }, INT_MAX);
        engine_.AddUpdateHook(INT_MIN, [p] { p->updatesBegin = Clock::now(); });
        engine_.AddUpdateHook(INT_MAX, [p] { p->updatesEnd = Clock::now(); });
        engine_.AddHook(
            eng::HookPhase::Late, [p] { p->lateBegin = Clock::now(); }, INT_MIN);
        engine_.AddHook(
            eng::HookPhase::Late, [p] { p->lateEnd = Clock::now(); }, INT_MAX);
        engine_.AddHook(
            eng::HookPhase::Draw2D, [p] { p->drawBegin = Clock::now(); }, INT_MIN);
        engine_.AddHook(
            eng::HookPhase::Draw2D, [p] { p->drawEnd = Clock::now(); }, INT_MAX);
    }

private:
    static eng::EngineConfig Config(uint64_t seed) {
        eng::EngineConfig config;
        config.assetsDir = TUOLUO_ASSETS_DIR;
        config.seed = seed;
        return config;
    }
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine_.Frame(kFrame);
        return done();
    }

    eng::Engine engine_;
    ui::Stage stage_;
    bool ok_ = false;
};

// Silences the game's log lines for the whole program (the bench prints its own table).
struct QuietLog {
    QuietLog() {
        eng::Log::SetSink([](eng::LogLevel, std::string_view, std::string_view) {});
    }
} quiet;

std::unique_ptr<Battle> NewBattle(uint64_t* seed, bool draw, Parts* parts) {
    // The game's log lines would cost more than the frame; the bench prints its own table.
    eng::Log::SetSink([](eng::LogLevel, std::string_view, std::string_view) {});
    for (int tries = 0; tries < 20; ++tries) {
        auto battle = std::make_unique<Battle>((*seed)++, draw);
        if (battle->ok()) {
            if (parts) battle->WatchParts(parts);
            return battle;
        }
    }
    return nullptr;
}

void Run(benchmark::State& state, bool draw, bool withParts) {
    uint64_t seed = 1;
    Parts parts;
    std::unique_ptr<Battle> battle = NewBattle(&seed, draw, withParts ? &parts : nullptr);
    if (!battle) {
        state.SkipWithError("could not reach a battle with 20 enemies");
        return;
    }
    int64_t frames = 0, restarts = 0, enemyFrames = 0;
    for (auto _ : state) {
        battle->Frame();
        ++frames;
        if (withParts) parts.Add();
        enemyFrames += game::GameMainUI::GetInstance()->enemy_total_number;
        if (!battle->Fresh()) {
            state.PauseTiming();
            battle.reset();
            battle = NewBattle(&seed, draw, withParts ? &parts : nullptr);
            ++restarts;
            state.ResumeTiming();
            if (!battle) {
                state.SkipWithError("could not reach a battle with 20 enemies");
                return;
            }
        }
    }
    double n = static_cast<double>(frames);
    state.counters["enemies"] = static_cast<double>(enemyFrames) / n;
    state.counters["restarts"] = static_cast<double>(restarts);
    if (withParts) {
        state.counters["physics_us"] = parts.physics / n;
        state.counters["components_us"] = parts.components / n;
        state.counters["timers_tweens_us"] = parts.timersAndTweens / n;
        state.counters["ui_tweens_us"] = parts.uiTweens / n;
        state.counters["ui_draw_us"] = parts.uiDraw / n;
    }
}

void BM_BattleFrame(benchmark::State& state) {
    Run(state, false, false);
}
void BM_BattleFrameParts(benchmark::State& state) {
    Run(state, false, true);
}
void BM_BattleFrameDrawn(benchmark::State& state) {
    Run(state, true, false);
}
void BM_BattleFrameDrawnParts(benchmark::State& state) {
    Run(state, true, true);
}

BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_BattleFrameParts)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_BattleFrameDrawn)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_BattleFrameDrawnParts)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
