// Cost of the engine's own frame: objects with updating components, no physics or drawing.
#include <benchmark/benchmark.h>

#include "engine/drivers/null/null_drivers.h"
#include "engine/runtime/engine.h"

namespace {

class Spinner : public eng::Component {
public:
    void Update() override { transform().Rotate({0, 90 * engine().time().deltaTime, 0}); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine.world().CreateObject("o")->AddComponent<Spinner>();
    }
    // One frame runs untimed, so first-frame work on the new components stays out of the
    // measurement.
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    // Items are objects, not frames: 100 iterations over 1000 objects count as 100000, which makes
    // the reported rate object updates per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
