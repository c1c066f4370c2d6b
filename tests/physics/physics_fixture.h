// A headless engine with helpers to build small physics scenes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/drivers/null/null_drivers.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace physics_test {

using eng::Obj;
using eng::Vec3;

// Records every hook the physics world calls on its object.
class Probe : public eng::Component {
public:
    // A snapshot taken inside the hook. The name is copied, so it can still be read after the
    // other object is destroyed, and the positions are those of the touch, not of later steps.
    struct Hit {
        std::string other;
        bool trigger;
        eng::Collision collision;  // empty for triggers
        Vec3 selfPosition, otherPosition;
    };
    std::vector<Hit> hits;
    // May be empty. It can look at hits.back() for the current touch, and may change the world,
    // for example by destroying objects.
    std::function<void(Probe&)> onHit;  // runs after recording

    void OnCollisionEnter(const eng::Collision& c) override {
        hits.push_back(
            {c.name(), false, c, transform().position(), c.other().transform().position()});
        if (onHit) onHit(*this);
    }
    void OnTriggerEnter(eng::Collider& other) override {
        hits.push_back({other.gameObject().name(),
                        true,
                        {},
                        transform().position(),
                        other.transform().position()});
        if (onHit) onHit(*this);
    }
    // Counts collisions unless trigger is true; a hit must match both the name and the kind.
    int Count(const std::string& other, bool trigger = false) const {
        int n = 0;
        for (const Hit& h : hits) n += h.other == other && h.trigger == trigger;
        return n;
    }
};

// Each test gets its own engine, so step counts, bodies and recorded hits start from nothing.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine_(eng::EngineConfig{}, eng::MakeNullDrivers(false)) {}

    eng::Engine& engine() { return engine_; }
    eng::PhysicsWorld& physics() { return engine_.physics(); }
    // Calls the physics directly, past the frame clock, so exactly n steps of 0.02 s run. Nothing
    // else of a frame happens; a test that needs that calls engine().Frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) physics().Step();
    }

    Obj Make(const std::string& name, Vec3 position, Obj parent = {}) {
        Obj o = engine_.world().CreateObject(name, parent);
        // Set after parenting and in world space, so a child's position is not relative to its
        // parent.
        o->transform().SetPosition(position);
        return o;
    }
    // A static 20 x 1 x 20 box whose top face is at y = 0.
    Obj Floor() {
        Obj o = Make("Floor", {0, -0.5f, 0});
        o->AddComponent<eng::BoxCollider>()->size = {20, 1, 20};
        // Lets a test check the floor's side of a contact as well as the ball's.
        o->AddComponent<Probe>();
        return o;
    }
    // A body with a sphere collider and a probe.
    Obj Ball(const std::string& name, Vec3 position, float radius = 0.5f, bool gravity = true) {
        Obj o = Make(name, position);
        o->AddComponent<eng::Rigidbody>()->useGravity = gravity;
        o->AddComponent<eng::SphereCollider>()->radius = radius;
        o->AddComponent<Probe>();
        return o;
    }
    // The object must carry the component, since the pointer is used without a check.
    static eng::Rigidbody& Body(Obj o) { return *o->GetComponent<eng::Rigidbody>(); }
    static Probe& ProbeOf(Obj o) { return *o->GetComponent<Probe>(); }

private:
    eng::Engine engine_;
};

}  // namespace physics_test
