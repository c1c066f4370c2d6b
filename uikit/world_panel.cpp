/*
 * Builds a package component on demand and computes the matrix that places it in the world. Load
 * only stores names and settings; ui() compares the names with those last built and rebuilds when
 * they differ. PanelToWorld uses the component's present size, or zero when none is built.
 */
#include "uikit/world_panel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/json_reader.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "uikit/component.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/package.h"

namespace ui {

GComponent* WorldPanel::ui() {
    // A failed build leaves ui_ null, so the next call tries again.
    if (!ui_ || builtFrom_ != packageName + "/" + componentName) CreateUI();
    return ui_.get();
}

void WorldPanel::CreateUI() {
    if (!detail::CurrentStageOrNull()) return;
    if (GComponent* old = ui_.get()) old->Dispose();
    ui_.Reset();
    builtFrom_ = packageName + "/" + componentName;
    if (packageName.empty() || componentName.empty()) return;
    if (GObject* obj = UIPackage::CreateObject(packageName, componentName)) {
        ui_ = obj->asCom();
        // Created, but not a component: it is disposed here because ui_ does not keep it.
        if (!ui_) obj->Dispose();
    }
}

void WorldPanel::OnDestroy() {
    if (!detail::CurrentStageOrNull()) return;
    if (GComponent* c = ui_.get()) c->Dispose();
    ui_.Reset();
}

void WorldPanel::Load(const nlohmann::json& f, const eng::LoadContext& ctx) {
    const eng::JsonReader& r = ctx.fields();
    packageName = r.String(f, "packageName", packageName);
    componentName = r.String(f, "componentName", componentName);
    // A missing key keeps the present value; a wrong shape, such as [1], is reported and keeps it
    // too.
    auto pair = [&](const char* key, Vec2* out) {
        const nlohmann::json* v = r.Value(f, key);
        if (!v) return;
        if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
            *out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        else
            r.Mismatch(key, "[x, y]");
    };
    pair("displayScale", &displayScale);
    pair("pivot", &pivot);
    yawFixedInWorld = r.Bool(f, "yawFixedInWorld", yawFixedInWorld);
    faceCamera = r.Bool(f, "faceCamera", faceCamera);
}

eng::Mat4 WorldPanel::PanelToWorld() const {
    GComponent* c = ui_.get();
    float w = c ? c->width() : 0, h = c ? c->height() : 0;
    float sx = displayScale.x, sy = displayScale.y;
    // Negating y turns the panel's downward y upward. With size 200 x 100, scale 0.01 and pivot
    // 0.5, the offset is (-1, 0.5), so the panel point (100, 50) lands on the origin.
    eng::Mat4 local =
        eng::Mat4::TRS({-pivot.x * w * sx, pivot.y * h * sy, 0}, eng::Quat(), {sx, -sy, 1});
    // faceCamera wins over yawFixedInWorld; without a main camera the later cases apply.
    const eng::Transform& t = transform();
    if (faceCamera)
        if (eng::Camera* camera = engine().renderer().mainCamera())
            return eng::Mat4::TRS(t.position(), camera->transform().rotation(), t.lossyScale()) *
                   local;
    if (!yawFixedInWorld) return transform().localToWorld() * local;
    eng::Quat parent = t.parent() ? t.parent()->transform().rotation() : eng::Quat();
    // The parents' twist about the vertical, split from their swing (tilt) as in a
    // swing-twist decomposition; taking it off leaves only the tilt and the panel's own turn.
    eng::Quat yaw{0, parent.y, 0, parent.w};
    // The length nears zero when the parent is tipped half a turn about a horizontal axis. The
    // twist is then undefined, so identity avoids dividing by zero.
    float len = std::sqrt(yaw.y * yaw.y + yaw.w * yaw.w);
    yaw = len > 1e-6f ? eng::Quat{0, yaw.y / len, 0, yaw.w / len} : eng::Quat();
    return eng::Mat4::TRS(t.position(), yaw.Inverse() * t.rotation(), t.lossyScale()) * local;
}

}  // namespace ui
