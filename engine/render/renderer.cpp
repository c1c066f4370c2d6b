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
    Camera* main = nullptr;
    engine_->world().ForEachComponent([&](Component* c) {
        if (main) return;
        auto* cam = dynamic_cast<Camera*>(c);
        if (!cam || !Visible(cam)) return;
        if (cam->isMain) main = cam;
        if (!first) first = cam;
    });
    return main ? main : first;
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
    bool lit = false;
    TrailStrip strip;
    // One pass over the components keeps this linear in the scene size; the camera is
    // picked in the same pass, by the rule of mainCamera().
    Camera* firstCamera = nullptr;
    Camera* markedCamera = nullptr;
    engine_->world().ForEachComponent([&](Component* c) {
        if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
            if (Visible(m)) frame.items.push_back(m->MakeDrawItem());
        } else if (auto* s = dynamic_cast<ShadowCaster*>(c)) {
            if (Visible(s))
                if (auto b = s->MakeShadow()) frame.shadows.push_back(*b);
        } else if (auto* t = dynamic_cast<TrailRenderer*>(c)) {
            if (Visible(t) && t->MakeStrip(now, &strip)) frame.trails.push_back(strip);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            // Stop() leaves live particles to finish; a disabled or hidden system neither
            // simulates nor draws, or its particles would hang frozen in the air.
            if (Visible(p)) p->AppendParticles(frame.particles);
        } else if (auto* l = dynamic_cast<Light*>(c)) {
            if (!lit && Visible(l)) {
                frame.light = l->ToDirectionalLight();
                lit = true;
            }
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            if (!markedCamera && Visible(cam)) {
                if (cam->isMain) markedCamera = cam;
                if (!firstCamera) firstCamera = cam;
            }
        }
    });

    CameraView view;
    if (Camera* cam = markedCamera ? markedCamera : firstCamera) {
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
