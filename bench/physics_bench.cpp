// Cost of one physics step: dynamic spheres bumping about in a walled arena, through our
// world (transforms in and out, contact hooks) and the same scene built straight in Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace {

constexpr float kStep = 0.02f;
// At 0.02 s a step this is one push per simulated second, which keeps the spheres colliding
// although friction slows them.
constexpr int kKickEvery = 50;  // steps between pushes towards the centre

// `half` holds half extents: the floor centred at y -0.5 with half height 0.5 has its top at 0,
// and walls centred at 10.5 have their inner faces at 10.
struct Box {
    eng::Vec3 at, half;
};
const Box kArena[] = {{{0, -0.5f, 0}, {10, 0.5f, 10}},
                      {{10.5f, 1, 0}, {0.5f, 1, 10}},
                      {{-10.5f, 1, 0}, {0.5f, 1, 10}},
                      {{0, 1, 10.5f}, {10, 1, 0.5f}},
                      {{0, 1, -10.5f}, {10, 1, 0.5f}}};

struct Start {
    eng::Vec3 position, velocity;
};
// The fixed seed gives both benchmarks the same start. Rows hold seven spheres 2 apart, so i = 20
// lands at x = 6, z = 2, and spheres of radius 0.5 begin without touching.
std::vector<Start> Spheres(int n) {
    std::vector<Start> out;
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits become a fraction in [0, 1), stretched to [-4, 4). The first call
        // turns seed 7 into 1025555898, giving about -2.09.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 8 - 4;
    };
    for (int i = 0; i < n; ++i)
        out.push_back({{-6.0f + 2.0f * static_cast<float>(i % 7), 0.5f,
                        -2.0f + 2.0f * static_cast<float>(i / 7)},
                       {next(), 0, next()}});
    return out;
}
// Drops the height and keeps a fixed length of 3: from (3, 0.5, 4) the push is (-1.8, 0, -2.4).
eng::Vec3 Kick(eng::Vec3 p) {
    return eng::Vec3{-p.x, 0, -p.z}.Normalized() * 3;
}

// Puts a contact handler on each sphere, so the measured step includes the cost of calling it.
class HitCounter : public eng::Component {
public:
    int hits = 0;
    void OnCollisionEnter(const eng::Collision&) override { ++hits; }
};

void BM_WorldStep(benchmark::State& state) {
    eng::Engine engine(eng::EngineConfig{}, eng::MakeNullDrivers(false));
    eng::World& world = engine.world();
    for (const Box& b : kArena) {
        eng::Obj o = world.CreateObject("Wall");
        o->transform().SetPosition(b.at);
        // The collider takes full edge lengths, hence the doubling; Bullet's box shape below takes
        // the half extents as they are.
        o->AddComponent<eng::BoxCollider>()->size = b.half * 2;
    }
    std::vector<eng::Rigidbody*> bodies;
    std::vector<HitCounter*> counters;
    for (const Start& s : Spheres(static_cast<int>(state.range(0)))) {
        eng::Obj o = world.CreateObject("Top");
        o->transform().SetPosition(s.position);
        auto* rb = o->AddComponent<eng::Rigidbody>();
        // Leaves only spin about y free, as the angular factor (0, 1, 0) does in the Bullet scene.
        rb->SetFreezeRotation(true, false, true);
        o->AddComponent<eng::SphereCollider>()->radius = 0.5f;
        counters.push_back(o->AddComponent<HitCounter>());
        rb->SetVelocity(s.velocity);
        bodies.push_back(rb);
    }
    eng::PhysicsWorld& physics = engine.physics();
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kKickEvery == 0)
            for (eng::Rigidbody* rb : bodies)
                rb->AddForce(Kick(rb->transform().position()), eng::ForceMode::Impulse);
        // Steps the physics directly instead of through engine.Frame, so the rest of a frame is
        // not timed.
        physics.Step();
    }
    int hits = 0;
    for (HitCounter* c : counters) hits += c->hits;
    state.counters["hits/step"] = static_cast<double>(hits) / steps;
}
BENCHMARK(BM_WorldStep)->Arg(21);

// Bullet's default multiplies the two values: 0.6 against 0.6 would give 0.36, where the average
// stays 0.6.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

void BM_RawBulletStep(benchmark::State& state) {
    gCalculateCombinedFrictionCallback = AverageFriction;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> all;
    auto add = [&](btCollisionShape* shape, float mass, eng::Vec3 at) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 marks a static body in Bullet, which needs no inertia; the walls and floor are
        // added that way.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin({at.x, at.y, at.z});
        info.m_friction = 0.6f;
        info.m_restitution = 0;
        all.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(all.back().get());
        return all.back().get();
    };
    for (const Box& b : kArena) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));
        add(shapes.back().get(), 0, b.at);
    }
    shapes.push_back(std::make_unique<btSphereShape>(0.5f));
    btCollisionShape* sphere = shapes.back().get();
    std::vector<btRigidBody*> bodies;
    // Same damping as a Rigidbody's default angular drag of 0.05.
    float angularDamping = static_cast<float>(1.0 - std::pow(1.0 + 0.05 * kStep, -1.0 / kStep));
    for (const Start& s : Spheres(static_cast<int>(state.range(0)))) {
        btRigidBody* b = add(sphere, 1, s.position);
        b->setAngularFactor({0, 1, 0});
        // Bullet scales spin by (1 - damping)^dt. Here 1 - damping is 1.001^-50, about 0.951, so
        // each 0.02 s step divides the spin by 1.001.
        b->setDamping(0, angularDamping);
        b->setLinearVelocity({s.velocity.x, s.velocity.y, s.velocity.z});
        bodies.push_back(b);
    }
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kKickEvery == 0)
            for (btRigidBody* b : bodies) {
                const btVector3& o = b->getWorldTransform().getOrigin();
                eng::Vec3 k = Kick({o.x(), o.y(), o.z()});
                b->applyCentralImpulse({k.x, k.y, k.z});
                // An impulse alone does not wake a sleeping body, so without this a resting sphere
                // would ignore the push.
                b->activate(true);
            }
        // Zero substeps makes Bullet advance once by exactly the time passed, so one iteration is
        // one step.
        world.stepSimulation(kStep, 0, kStep);
    }
    // `all` is destroyed before `world`, having been declared after it, so the bodies must leave
    // the world while they still exist.
    for (auto& b : all) world.removeRigidBody(b.get());
}
BENCHMARK(BM_RawBulletStep)->Arg(21);

}  // namespace

BENCHMARK_MAIN();
