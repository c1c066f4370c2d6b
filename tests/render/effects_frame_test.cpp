// Particles and trails as the frame carries them: born, fading and gone on time.
#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace {

using eng::Color;
using eng::Vec3;

// Steps a particle emitter or a moving trail through engine frames and checks what the built frame
// then holds: how many particles or ribbon points there are, and how their colour, size and width
// have changed. The usual path is to make an object, configure its component, run Frames(n) so
// that time passes, and read the result from Build(). Expected counts follow from the step of 1/60
// s, so changing a lifetime means working out the frame numbers again.
class EffectsFrameTest : public rt::RenderTest {
protected:
    // Equal minimum and maximum lifetimes make the burst die together, and a zero rate keeps the
    // count at exactly the burst size. The two colours differ in alpha alone, so alpha by itself
    // shows the fade.
    eng::ParticleSystem* Burst(eng::Obj o, int count, float life) {
        auto* p = o->AddComponent<eng::ParticleSystem>();
        p->burst = count;
        p->rate = 0;
        p->duration = 0.1f;
        p->lifetimeMin = p->lifetimeMax = life;
        p->startColor = Color{1, 0.8f, 0.2f, 1};
        p->endColor = Color{1, 0.8f, 0.2f, 0};
        p->startSize = 0.2f;
        p->endSize = 0.05f;
        p->Play();
        return p;
    }
};

TEST_F(EffectsFrameTest, BurstIsEmittedFadesAndDies) {
    eng::ParticleSystem* p = Burst(Make("sparks", {1, 2, 3}), 24, 0.5f);
    Frames(1);
    eng::Frame3D f = Build();
    ASSERT_EQ(f.particles.size(), 24u);
    for (const eng::Particle& q : f.particles) {
        EXPECT_LT(eng::Distance(q.position, {1, 2, 3}), 0.1f);  // one frame of flight
        // One frame is 1/30 of the half-second life, so an even fade has only reached about 0.97.
        EXPECT_GT(q.color.a, 0.9f);
    }
    float early = f.particles[0].size;

    // Sixteen frames in all, about 0.27 s: just past half of the life, where an even fade gives an
    // alpha near 0.47.
    Frames(15);
    f = Build();
    ASSERT_EQ(f.particles.size(), 24u);
    EXPECT_LT(f.particles[0].color.a, 0.6f);
    EXPECT_LT(f.particles[0].size, early);
    EXPECT_GT(eng::Distance(f.particles[0].position, {1, 2, 3}), 0.2f);  // flying outwards

    // 1 + 15 + 16 = 32 frames are about 0.53 s.
    Frames(16);  // past the half-second lifetime
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(Build().particles.empty());
    EXPECT_FALSE(p->isPlaying());  // one cycle, no loop
}

TEST_F(EffectsFrameTest, StoppedEmitterLetsLiveParticlesFinishAndHiddenOneDrawsNone) {
    eng::Obj looping = Make("confetti", {});
    eng::ParticleSystem* p = Burst(looping, 5, 1);
    // Set after Play() but before the first frame. Ten frames at 60 a second add about ten
    // particles to the burst of 5, which is why more than 5 must be alive below.
    p->loop = true;
    p->rate = 60;
    Frames(10);
    size_t live = Build().particles.size();
    ASSERT_GT(live, 5u);
    p->Stop();
    Frames(1);
    EXPECT_LE(Build().particles.size(), live);  // none new, the rest still flying
    EXPECT_GT(Build().particles.size(), 0u);
    // With the frame above this makes 62 since Stop(), about 1.03 s, so even a particle born just
    // before the stop has outlived its one second.
    Frames(61);
    EXPECT_TRUE(Build().particles.empty());

    eng::Obj hidden = Make("hidden", {});
    Burst(hidden, 10, 1);
    eng::ParticleSystem* disabled = Burst(Make("disabled", {}), 10, 1);
    Frames(1);
    // Both bursts must show first, or the empty frame below would prove nothing.
    ASSERT_EQ(Build().particles.size(), 20u);
    hidden->SetActive(false);
    disabled->SetEnabled(false);
    EXPECT_TRUE(Build().particles.empty());
}

TEST_F(EffectsFrameTest, EachSystemsParticlesCarryTheBlendItsPrefabNames) {
    // Told apart by where they stand: alpha at x=-1, the others at x>=0.
    eng::Obj fx = eng::Instantiate(engine_, nlohmann::json::parse(R"({"name": "fx", "children": [
        {"name": "a", "transform": {"position": [-1, 0, 0]}, "components": [
            {"type": "ParticleSystem", "blend": "alpha", "burst": 3, "rate": 0, "speed": 0}]},
        {"name": "b", "transform": {"position": [1, 0, 0]}, "components": [
            {"type": "ParticleSystem", "blend": "additive", "burst": 4, "rate": 0, "speed": 0}]},
        {"name": "c", "transform": {"position": [0, 0, 2]}, "components": [
            {"type": "ParticleSystem", "burst": 5, "rate": 0, "speed": 0}]}]})"),
                                   "test");
    ASSERT_TRUE(fx);
    Frames(1);
    // What the renderer builds and what reached the device both keep it.
    for (const eng::Frame3D& f : {Build(), device().lastFrame()}) {
        ASSERT_EQ(f.particles.size(), 12u);
        int alpha = 0;
        for (const eng::Particle& q : f.particles) {
            // Emitters have speed 0, so particles stay at x = -1, 0 or 1 and -0.5 separates the
            // alpha ones. System "c" names no blend and is expected to be additive.
            bool left = q.position.x < -0.5f;
            EXPECT_EQ(q.blend, left ? eng::ParticleBlend::Alpha : eng::ParticleBlend::Additive);
            alpha += left;
        }
        EXPECT_EQ(alpha, 3);
    }
}

TEST_F(EffectsFrameTest, TrailFollowsAMovingObjectAndFadesBehindIt) {
    eng::Obj top = Make("top", {0, 0, 0});
    auto* t = top->AddComponent<eng::TrailRenderer>();
    t->time = 0.5f;
    t->startWidth = 0.2f;
    t->endWidth = 0;
    t->startColor = Color::Hex(0x00FFFF);
    t->endColor = Color::Hex(0xFFFFFF, 0);

    for (int i = 1; i <= 12; ++i) {
        // Moved before the frame runs, so that frame sees the new place. Twelve steps take 0.2 s,
        // less than the trail's 0.5 s, so no point has expired yet.
        top->transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    eng::Frame3D f = Build();
    ASSERT_EQ(f.trails.size(), 1u);
    const eng::TrailStrip& s = f.trails[0];
    ASSERT_GE(s.points.size(), 10u);
    ASSERT_EQ(s.widths.size(), s.points.size());
    ASSERT_EQ(s.colors.size(), s.points.size());
    EXPECT_EQ(s.points.front(), top->transform().position());  // head at the object
    // Points run from the head back to the oldest, so x, alpha and width may not grow with the
    // index.
    for (size_t i = 1; i < s.points.size(); ++i) {
        EXPECT_LT(s.points[i].x, s.points[i - 1].x) << "point " << i << " is not behind";
        EXPECT_LE(s.colors[i].a, s.colors[i - 1].a);
        EXPECT_LE(s.widths[i], s.widths[i - 1]);
    }
    EXPECT_LT(s.colors.back().a, s.colors.front().a);

    // Standing still, the tail runs out after the trail's time.
    Frames(40);
    EXPECT_TRUE(Build().trails.empty());

    // A hidden object leaves no ribbon.
    top->transform().SetPosition({0, 0, 1});
    // Frames run at both places, so the trail has a stretch to draw between them.
    Frames(3);
    top->transform().SetPosition({0, 0, 2});
    Frames(3);
    ASSERT_EQ(Build().trails.size(), 1u);
    top->SetActive(false);
    EXPECT_TRUE(Build().trails.empty());
}

}  // namespace
