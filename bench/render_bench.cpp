// Frame time of a synthetic battle view on the OpenGL renderer, against a frame that only
// clears and presents, on the same window and renderer in the same run. Needs a display
// (run it under xvfb-run for Mesa's software renderer); without one it says so and exits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/drivers/gl/gl_render_device.h"
#include "engine/drivers/sdl/sdl_drivers.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_caster.h"
#include "engine/render/trail_renderer.h"
#include "engine/runtime/engine.h"

namespace {

using eng::Color;
using eng::Primitive;
using eng::Vec3;

constexpr int kTops = 21;

// Set in main before the scene is built; Part and the benchmark functions reach the engine only
// through it.
std::unique_ptr<eng::Engine> g_engine;

// Circles the arena and spins, so trails keep their length and the frame keeps changing.
class Orbit : public eng::Component {
public:
    float radius = 1, speed = 1, phase = 0;
    void Update() override {
        // The angle comes from the engine's clock, not from adding up steps, so the position
        // depends only on the time reached; phase is in radians.
        float t = static_cast<float>(engine().time().time) * speed + phase;
        transform().SetPosition({radius * std::cos(t), 0.1f, radius * std::sin(t)});
        // Scaling by deltaTime keeps the spin rate independent of frame length: a step of 1/60
        // second turns 720 / 60 = 12 degrees.
        transform().Rotate({0, 720 * engine().time().deltaTime, 0});
    }
};

// Position and scale are local, so the parent's scale multiplies them: a body 0.2 wide under a top
// scaled by 1.5 comes out 0.3 wide.
void Part(eng::Obj parent, Primitive p, Vec3 at, Vec3 scale, Color c) {
    eng::Obj o = g_engine->world().CreateObject("part", parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->mesh = p;
    m->color = c;
}

// Fills the world, then runs it forward so that timing starts on a scene already in motion. Needs
// g_engine to be set.
void BuildBattle() {
    eng::World& world = g_engine->world();
    eng::Obj cam = world.CreateObject("Main Camera");
    cam->transform().SetPosition({0.07f, 10, -2});
    cam->transform().SetLocalEulerAngles({60.808f, 0, 0});
    auto* c = cam->AddComponent<eng::Camera>();
    c->isMain = true;
    c->fieldOfView = 34;
    world.CreateObject("Light")->AddComponent<eng::Light>()->direction = Vec3{0.4f, -1, 0.3f};

    eng::Obj arena = world.CreateObject("arena");
    arena->transform().SetPosition({0, 0, 2.5f});
    Part(arena, Primitive::Disc, {0, -2, 0}, {40, 1, 40}, Color::Hex(0x1B2440));  // outside
    Part(arena, Primitive::Cylinder, {0, -0.05f, 0}, {7, 0.1f, 7}, Color::Hex(0x9FD8F5));
    Part(arena, Primitive::Disc, {0, 0.001f, 0}, {6.4f, 1, 6.4f}, Color::Hex(0xEAF6FF));
    for (int i = 0; i < 32; ++i) {
        // Thirty-two walls step by 11.25 degrees. At radius 3.6 their centres lie about 0.71
        // apart, which is why the boxes are 0.72 long; another count or radius needs another
        // length.
        float a = 2 * eng::kPi * static_cast<float>(i) / 32;
        eng::Obj wall = world.CreateObject("weiqiang", arena);
        wall->transform().SetLocalPosition({3.6f * std::cos(a), 0.15f, 3.6f * std::sin(a)});
        // Turning by minus the angle lays the long z side along the circle: at i = 8 the angle is
        // pi/2 and the turn is -90 degrees.
        wall->transform().SetLocalEulerAngles({0, -a * eng::kRad2Deg, 0});
        auto* m = wall->AddComponent<eng::MeshRenderer>();
        m->mesh = Primitive::Box;
        m->color = Color::Hex(i % 2 ? 0xFF7A45 : 0xFFFFFF);
        wall->transform().SetLocalScale({0.2f, 0.3f, 0.72f});
    }

    const uint32_t colours[] = {0x00E5FF, 0xFF4D6D, 0xFFD23F, 0x8E5CFF, 0x2EC4B6, 0xFF8F00};
    for (int i = 0; i < kTops; ++i) {
        eng::Obj top = world.CreateObject(i == 0 ? "player" : "enemy", arena);
        auto* orbit = top->AddComponent<Orbit>();
        // i % 7 gives seven radii from 0.6 to 3.0 with three tops on each. Those three differ in
        // speed: tops 0, 7 and 14 get 0.6, 0.8 and 1.0.
        orbit->radius = 0.6f + 2.4f * static_cast<float>(i % 7) / 6;
        orbit->speed = 0.6f + 0.1f * static_cast<float>(i % 5);
        orbit->phase = static_cast<float>(i);
        top->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        Color body = Color::Hex(colours[i % 6]);
        Part(top, Primitive::Cone, {0, -0.06f, 0}, {0.08f, 0.08f, 0.08f}, Color::Hex(0x263238));
        Part(top, Primitive::Cylinder, {0, 0.02f, 0}, {0.2f, 0.08f, 0.2f}, body);
        Part(top, Primitive::Torus, {0, 0.02f, 0}, {0.21f, 0.3f, 0.21f}, Color::Hex(0xFFC107));
        Part(top, Primitive::Sphere, {0, 0.07f, 0}, {0.12f, 0.05f, 0.12f}, Color::Hex(0xFFFFFF));
        Part(top, Primitive::Box, {0.06f, 0.03f, 0}, {0.06f, 0.02f, 0.03f}, Color::Hex(0x1A1A1A));
        auto* shadow = top->AddComponent<eng::ShadowCaster>();
        shadow->radius = 0.12f;
        auto* trail = top->AddComponent<eng::TrailRenderer>();
        trail->time = 0.5f;
        trail->startWidth = 0.12f;
        trail->startColor = Color::Hex(i == 0 ? 0x00E5FF : 0xFF4D6D);
        trail->endColor = Color::Hex(i == 0 ? 0xFFFFFF : 0xFF8F00, 0);
    }

    eng::Obj sparks = world.CreateObject("pengzhuang_huohua", arena);
    auto* p = sparks->AddComponent<eng::ParticleSystem>();
    p->loop = true;
    p->duration = 0.5f;
    p->burst = 60;
    p->rate = 0;
    p->lifetimeMin = 0.2f;
    p->lifetimeMax = 0.5f;
    p->speedMin = 1;
    p->speedMax = 3;
    p->startSize = 0.12f;
    p->endSize = 0.02f;
    p->startColor = Color::Hex(0xFFD23F);
    p->endColor = Color::Hex(0xFF8F00, 0);
    p->Play();
    // Sixty steps make one simulated second, twice the 0.5 second trail time.
    for (int i = 0; i < 60; ++i) g_engine->Frame(1.0f / 60);  // trails grown, particles live
}

// The baseline goes straight to the device, so no scene update is in its time. The cast relies on
// main having built the engine on the GL drivers.
void BM_ClearAndPresent(benchmark::State& state) {
    auto* device = static_cast<eng::GlRenderDevice*>(g_engine->renderDevice());
    for (auto _ : state) device->ClearAndPresent();
}

void BM_BattleViewFrame(benchmark::State& state) {
    // The step is fixed, not measured, so a slow iteration does not advance the scene further than
    // a fast one.
    for (auto _ : state) g_engine->Frame(1.0f / 60);
    // Built after the timed loop, so counting adds nothing to the result.
    eng::Frame3D f = g_engine->renderer().BuildFrame();
    state.counters["items"] = static_cast<double>(f.items.size());
    state.counters["particles"] = static_cast<double>(f.particles.size());
    state.counters["trails"] = static_cast<double>(f.trails.size());
}

// Prints what the two runs mean side by side once both are done.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    // Only collects, since the two benchmarks may arrive in separate calls. Aggregate rows such as
    // means are skipped, and with repetitions the last run stays.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto clear = times_.find("BM_ClearAndPresent"), battle = times_.find("BM_BattleViewFrame");
        // A filter may have run only one of the two, and a zero baseline cannot be divided by.
        // Times of 0.5 ms and 2 ms would print 4.00.
        if (clear == times_.end() || battle == times_.end() || clear->second <= 0) return;
        std::printf("battle view frame / clear-and-present frame = %.2f (%s)\n",
                    battle->second / clear->second, renderer_.c_str());
    }
    std::string renderer_;

private:
    // Keyed by the bare function name, which the lookups in Finalize expect. Both benchmarks use
    // milliseconds, so the ratio needs no conversion.
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    eng::WindowOptions window;
    window.hidden = true;
    window.vsync = false;  // measure the work, not the display's refresh
    eng::Drivers drivers;
    std::string error;
    if (!eng::MakeWindowedDrivers(window, &drivers, &error)) {
        std::printf("render_bench: skipped, needs a display (%s)\n", error.c_str());
        return 0;
    }
    RatioReporter reporter;
    // Must be read before the drivers are moved into the engine below.
    reporter.renderer_ = static_cast<eng::GlRenderDevice*>(drivers.render.get())->rendererName();
    eng::EngineConfig config;
    config.headless = false;
    g_engine = std::make_unique<eng::Engine>(config, std::move(drivers));
    BuildBattle();

    // --screenshot=FILE keeps a picture of the battle view, to see what was measured.
    std::string shot;
    // 13 is the length of "--screenshot="; if the option is repeated, the last one wins.
    for (int i = 1; i < argc; ++i)
        if (std::string a = argv[i]; a.rfind("--screenshot=", 0) == 0) shot = a.substr(13);
    benchmark::Initialize(&argc, argv);
    // The names must match those Finalize looks up. Real time is used because waiting on the
    // display driver need not show as CPU time.
    benchmark::RegisterBenchmark("BM_ClearAndPresent", BM_ClearAndPresent)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_BattleViewFrame", BM_BattleViewFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!shot.empty()) {
        // Keeping must be on before the frame to be captured is drawn. Doing this after the
        // benchmarks leaves their times unaffected.
        g_engine->renderDevice()->KeepFrames(true);
        g_engine->Frame(1.0f / 60);
        if (!g_engine->renderDevice()->Screenshot(shot, &error))
            std::printf("screenshot failed: %s\n", error.c_str());
    }
    // Destroys the engine before main returns, not during static destruction.
    g_engine.reset();
    return 0;
}
