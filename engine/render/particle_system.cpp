/*
 * Runs a particle effect on the CPU, from spawning to the billboards handed to the renderer.
 * Simulate does the work for each step: it ages and moves the live particles, drops the expired
 * ones, then emits new ones for as long as the system is playing. Play only resets the state and
 * leaves the first burst to the next Simulate. AppendParticles reads the same live list and
 * derives size and colour from each particle's age. Positions are kept in world or object space
 * depending on worldSpace, so emission, gravity and drawing must agree on that flag.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;

Vec3 RandomUnit(Random& rng) {
    // Uniform on the sphere: uniform height and angle.
    float y = rng.Range(-1.0f, 1.0f);
    float a = rng.Range(0.0f, 2 * kPi);
    // Radius of the horizontal circle at height y, for example 0.8 at y = 0.6. The max keeps
    // rounding from handing sqrt a negative number.
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

// A single number sets both ends, and a pair sets them in ascending order, so [2, 1] gives 1 to 2.
// Anything else leaves both values as they were.
void ReadRange(const nlohmann::json& j, const char* key, float* lo, float* hi) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number()) {
        *lo = *hi = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        *lo = (*it)[0].get<float>();
        *hi = (*it)[1].get<float>();
        if (*hi < *lo) std::swap(*lo, *hi);
    }
}

}  // namespace

void ParticleSystem::Play() {
    live_.clear();
    playing_ = true;
    // Only flagged here, so calling Play twice before a step, as Awake and OnEnable may do, still
    // yields one burst.
    burstPending_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    burstPending_ = false;
}

// Sizes and speeds need one factor, so this averages the axis scales without their signs: (1, -2,
// 3) gives 2.
float ParticleSystem::Scale() const {
    Vec3 s = transform().lossyScale();
    return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3;
}

void ParticleSystem::Emit(int count) {
    Random& rng = engine().random();
    const Mat4& toWorld = transform().localToWorld();
    float scale = Scale();
    // Particles above the cap are dropped, not postponed: Simulate has already taken them off
    // emitDebt_.
    for (int i = 0; i < count && static_cast<int>(live_.size()) < maxParticles; ++i) {
        Vec3 pos, dir;
        switch (shape) {
            case Shape::Point:
                dir = RandomUnit(rng);
                break;
            case Shape::Sphere:
                dir = RandomUnit(rng);
                // Volume grows with the cube of the radius, so the cube root fills the ball
                // evenly. A sample of 0.125 lands at half the radius.
                pos = dir * (radius * std::cbrt(rng.Range(0.0f, 1.0f)));
                break;
            case Shape::Ring: {
                float a = rng.Range(0.0f, 2 * kPi);
                dir = {std::cos(a), 0, std::sin(a)};
                pos = dir * radius;
                break;
            }
            case Shape::Cone: {
                float a = rng.Range(0.0f, 2 * kPi);
                // The square root spreads directions evenly over the cone's circular
                // cross-section; without it they would crowd the axis. A sample of 0.25 gives half
                // the full tangent.
                float spread = std::tan(coneAngle * kDeg2Rad) * std::sqrt(rng.Range(0.0f, 1.0f));
                Vec3 side{std::cos(a), 0, std::sin(a)};
                dir = (Vec3::Up() + side * spread).Normalized();
                // Uses the same side vector as the direction, so particles lean away from the axis
                // and their paths do not cross it.
                pos = side * (radius * std::sqrt(rng.Range(0.0f, 1.0f)));
                break;
            }
        }
        float speed = rng.Range(speedMin, speedMax);
        Live p;
        p.velocity = dir * speed + velocity;
        p.position = pos;
        p.age = 0;
        // The lower bound keeps age / life in AppendParticles from dividing by zero.
        p.life = std::max(1e-3f, rng.Range(lifetimeMin, lifetimeMax));
        if (worldSpace) {
            // Spawned through the object's transform, so scale shapes the effect too.
            p.position = toWorld.MultiplyPoint(pos);
            // Takes rotation and mean scale instead of the full matrix, because the object's
            // translation must not enter a velocity.
            p.velocity = transform().rotation() * p.velocity * scale;
        }
        live_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what exists first, so particles born this step start at age 0.
    Vec3 fall = Vec3{0, -kGravity * gravity, 0};
    // The world matrix is applied again when drawing, so gravity is turned into object axes and
    // divided by the scale here. At scale 2 it is halved, and drawing doubles it back. A scale
    // near zero switches gravity off instead of dividing by it.
    if (!worldSpace) {
        float s = Scale();
        fall = transform().rotation().Inverse() * fall * (s > 1e-6f ? 1 / s : 0);
    }
    for (Live& p : live_) {
        p.age += dt;
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles.
    live_.erase(
        std::remove_if(live_.begin(), live_.end(), [](const Live& p) { return p.age >= p.life; }),
        live_.end());

    if (!playing_) return;
    if (burstPending_) {
        burstPending_ = false;
        Emit(burst);
    }
    float remaining = dt;
    // Splits dt at cycle ends, so a long frame still gets each cycle's burst. With duration 1,
    // elapsed_ 0.9 and dt 0.3, a looping system emits for 0.1 s, restarts with a burst, then emits
    // for 0.2 s.
    while (playing_ && remaining > 0) {
        float step = std::min(remaining, std::max(0.0f, duration - elapsed_));
        // Carries the fraction of a particle over to later steps. At rate 10 and steps of 0.016 s
        // the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += rate * step;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        elapsed_ += step;
        remaining -= step;
        if (elapsed_ >= duration) {
            // A zero duration consumes no time, so looping on it would never end; it stops after
            // one pass instead.
            if (loop && duration > 0) {
                elapsed_ = 0;
                Emit(burst);
            } else {
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::AppendParticles(std::vector<Particle>& out) const {
    if (live_.empty()) return;
    float scale = Scale();
    const Mat4& toWorld = transform().localToWorld();
    for (const Live& p : live_) {
        // Stays below 1, since Simulate removes a particle once its age reaches its life.
        float t = p.age / p.life;
        Particle q;
        q.position = worldSpace ? p.position : toWorld.MultiplyPoint(p.position);
        q.size = Lerp(startSize, endSize, t) * scale;
        q.color = Lerp(startColor, endColor, t);
        q.blend = blend;
        out.push_back(q);
    }
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Starts over on enabling, which also discards particles left from before.
void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(engine().time().deltaTime);
}

void ParticleSystem::Load(const nlohmann::json& fields, const LoadContext&) {
    duration = JsonFloat(fields, "duration", duration);
    loop = JsonBool(fields, "loop", loop);
    playOnAwake = JsonBool(fields, "playOnAwake", playOnAwake);
    rate = std::max(0.0f, JsonFloat(fields, "rate", rate));
    burst = std::max(0, JsonInt(fields, "burst", burst));
    ReadRange(fields, "lifetime", &lifetimeMin, &lifetimeMax);
    ReadRange(fields, "speed", &speedMin, &speedMax);
    startSize = JsonFloat(fields, "startSize", startSize);
    // When only startSize is given, the end size follows it and the particles keep a constant
    // size.
    endSize = JsonFloat(fields, "endSize", fields.contains("startSize") ? startSize : endSize);
    startColor = JsonColor(fields, "startColor", startColor);
    // Must come after startColor: the fallback is that colour faded to alpha 0, not the current
    // endColor.
    endColor = JsonColor(fields, "endColor", startColor.WithAlpha(0));
    std::string s = JsonString(fields, "shape", "");
    if (s == "sphere")
        shape = Shape::Sphere;
    else if (s == "ring")
        shape = Shape::Ring;
    else if (s == "cone")
        shape = Shape::Cone;
    else if (s == "point")
        shape = Shape::Point;
    else if (!s.empty())
        Log::Error("ParticleSystem", Str("unknown shape \"", s, "\""));
    radius = JsonFloat(fields, "radius", radius);
    coneAngle = JsonFloat(fields, "coneAngle", coneAngle);
    velocity = JsonVec3(fields, "velocity", velocity);
    gravity = JsonFloat(fields, "gravity", gravity);
    worldSpace = JsonBool(fields, "worldSpace", worldSpace);
    maxParticles = std::max(0, JsonInt(fields, "maxParticles", maxParticles));
    std::string b = JsonString(fields, "blend", "");
    if (b == "additive")
        blend = ParticleBlend::Additive;
    else if (b == "alpha")
        blend = ParticleBlend::Alpha;
    else if (!b.empty())
        Log::Error("ParticleSystem", Str("unknown blend \"", b, "\""));
}

}  // namespace eng
