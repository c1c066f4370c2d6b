// CPU particles drawn as camera-facing billboards. Simulated in Update with the
// engine's frame time and random source, so a seeded run repeats exactly.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/render_device.h"

namespace eng {

class ParticleSystem : public Component {
public:
    // Sphere: outwards from a ball of `radius`. Ring: outwards in the XZ plane from a circle
    // of `radius`. Cone: along +y within `coneAngle`, from a disc of `radius`. Point: all ways.
    enum class Shape { Sphere, Ring, Cone, Point };

    float duration = 1;  // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;
    float rate = 10;  // particles per second while playing
    int burst = 0;    // particles at the start of each cycle
    float lifetimeMin = 0.5f, lifetimeMax = 1;
    float speedMin = 1, speedMax = 2;
    float startSize = 0.1f, endSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    Shape shape = Shape::Sphere;
    float radius = 0;
    float coneAngle = 25;    // degrees
    Vec3 velocity;           // added to every particle's start velocity, object axes
    float gravity = 0;       // multiples of 9.81 m/s^2 downwards
    bool worldSpace = true;  // false: particles move with the object
    int maxParticles = 256;
    ParticleBlend blend = ParticleBlend::Additive;  // prefab field "blend": "additive" | "alpha"

    // From the start of a cycle; live particles are cleared.
    void Play();
    // No new particles; the live ones finish their lives.
    void Stop();
    void Clear() { live_.clear(); }
    bool isPlaying() const { return playing_; }
    size_t particleCount() const { return live_.size(); }
    // Advances by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);
    void AppendParticles(std::vector<Particle>& out) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;

private:
    struct Live {
        Vec3 position;  // world or object space, see worldSpace
        Vec3 velocity;
        float age;
        float life;
    };
    void Emit(int count);
    float Scale() const;

    std::vector<Live> live_;
    bool playing_ = false;
    bool burstPending_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

}  // namespace eng
