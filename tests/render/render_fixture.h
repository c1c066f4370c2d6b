// An engine on the headless drivers with a portrait drawable, and helpers to put things in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/drivers/null/null_drivers.h"
#include "engine/drivers/null/null_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace rt {

// Base for render tests: it owns an engine on null drivers with a 540 by 960 drawable and offers
// short ways to fill and step its world. Tests create objects with Make(), add components, then
// either look at Build() directly or run Frames() and read device().
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : engine_(eng::EngineConfig{}, eng::MakeNullDrivers(true, 540, 960)) {}

    void Frames(int n) {
        // Fixed steps make time exact: 15 frames are a quarter of a second.
        for (int i = 0; i < n; ++i) engine_.Frame(1.0f / 60.0f);
    }
    // Builds from the world as it stands, without stepping it or sending anything to the device.
    eng::Frame3D Build() { return engine_.renderer().BuildFrame(); }
    const eng::NullRenderDevice& device() {
        // The cast holds because the constructor always installs the null drivers.
        return *static_cast<eng::NullRenderDevice*>(engine_.renderDevice());
    }

    eng::Obj Make(const std::string& name, eng::Vec3 at, eng::Obj parent = {}) {
        eng::Obj o = engine_.world().CreateObject(name, parent);
        o->transform().SetPosition(at);
        return o;
    }
    eng::MeshRenderer* Mesh(eng::Obj o, eng::Primitive p, eng::Color c) {
        auto* m = o->AddComponent<eng::MeshRenderer>();
        m->mesh = p;
        m->color = c;
        return m;
    }
    eng::Camera* MakeCamera(eng::Vec3 at, eng::Vec3 euler, bool isMain) {
        eng::Obj o = Make("Camera", at);
        o->transform().SetLocalEulerAngles(euler);
        auto* cam = o->AddComponent<eng::Camera>();
        cam->isMain = isMain;
        return cam;
    }

    eng::Engine engine_;
};

}  // namespace rt
