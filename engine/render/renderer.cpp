#include "engine/render/renderer.h"

#include "engine/devui/devui.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shadow_caster.h"
#include "engine/render/trail_renderer.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {

bool Visible(const Component* c) {
    return c->isActiveAndEnabled() && !c->gameObject().destroying();
}

}  // namespace

Renderer::Renderer(Engine* engine, RenderDevice* device) : engine_(engine), device_(device) {}

Renderer::~Renderer() = default;

Camera* Renderer::mainCamera() const {
    Camera* first = nullptr;
    for (Component* c : engine_->world().ComponentsOf<Camera>()) {
        auto* cam = static_cast<Camera*>(c);
        if (!Visible(cam)) continue;
        if (cam->isMain) return cam;
        if (!first) first = cam;
    }
    return first;
}

Frame3D Renderer::BuildFrame() const {
    Frame3D frame;
    FrameSize size = device_ ? device_->DrawableSize() : FrameSize{};
    if (size.width <= 0 || size.height <= 0)
        size = {engine_->platform().DrawableWidth(), engine_->platform().DrawableHeight()};
    float aspect = size.width > 0 && size.height > 0
                       ? static_cast<float>(size.width) / static_cast<float>(size.height)
                       : 1.0f;

    double now = engine_->time().time;
    const World& world = engine_->world();
    // The world keeps a list per kind, so each pass touches only what it draws.
    for (Component* c : world.ComponentsOf<MeshRenderer>())
        if (Visible(c)) frame.items.push_back(static_cast<MeshRenderer*>(c)->MakeDrawItem());
    for (Component* c : world.ComponentsOf<ShadowCaster>())
        if (Visible(c))
            if (auto b = static_cast<ShadowCaster*>(c)->MakeShadow()) frame.shadows.push_back(*b);
    TrailStrip strip;
    for (Component* c : world.ComponentsOf<TrailRenderer>())
        if (Visible(c) && static_cast<TrailRenderer*>(c)->MakeStrip(now, &strip))
            frame.trails.push_back(strip);
    // Stop() leaves live particles to finish; a disabled or hidden system neither simulates
    // nor draws, or its particles would hang frozen in the air.
    for (Component* c : world.ComponentsOf<ParticleSystem>())
        if (Visible(c)) static_cast<ParticleSystem*>(c)->AppendParticles(frame.particles);
    for (Component* c : world.ComponentsOf<Light>()) {
        if (!Visible(c)) continue;
        frame.light = static_cast<Light*>(c)->ToDirectionalLight();
        break;
    }

    CameraView view;
    if (Camera* cam = mainCamera()) {
        view = cam->view();
        frame.skyTop = cam->skyTop;
        frame.skyBottom = cam->skyBottom;
    }
    frame.view = ViewMatrix(view);
    frame.projection = ProjectionMatrix(view, aspect);
    frame.cameraPosition = view.position;
    return frame;
}

void Renderer::Render(const std::vector<const DrawList2D*>& overlays) {
    if (!device_) return;
    // Panels are built now; the backend draws them after the overlays, on top of everything.
    engine_->devui().Frame();
    device_->Render(BuildFrame(), overlays);
}

}  // namespace eng
