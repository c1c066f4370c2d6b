#include "uikit/world_panel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "uikit/component.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/package.h"

namespace ui {

GComponent* WorldPanel::ui() {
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
        if (!ui_) obj->Dispose();
    }
}

void WorldPanel::OnDestroy() {
    if (!detail::CurrentStageOrNull()) return;
    if (GComponent* c = ui_.get()) c->Dispose();
    ui_.Reset();
}

void WorldPanel::Load(const nlohmann::json& f, const eng::LoadContext&) {
    packageName = f.value("packageName", packageName);
    componentName = f.value("componentName", componentName);
    if (auto it = f.find("displayScale"); it != f.end() && it->is_array() && it->size() == 2)
        displayScale = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = f.find("pivot"); it != f.end() && it->is_array() && it->size() == 2)
        pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    yawFixedInWorld = f.value("yawFixedInWorld", yawFixedInWorld);
}

eng::Mat4 WorldPanel::PanelToWorld() const {
    GComponent* c = ui_.get();
    float w = c ? c->width() : 0, h = c ? c->height() : 0;
    float sx = displayScale.x, sy = displayScale.y;
    eng::Mat4 local =
        eng::Mat4::TRS({-pivot.x * w * sx, pivot.y * h * sy, 0}, eng::Quat(), {sx, -sy, 1});
    if (!yawFixedInWorld) return transform().localToWorld() * local;
    const eng::Transform& t = transform();
    eng::Quat parent = t.parent() ? t.parent()->transform().rotation() : eng::Quat();
    // The parents' twist about the vertical, split from their swing (tilt) as in a
    // swing-twist decomposition; taking it off leaves only the tilt and the panel's own turn.
    eng::Quat yaw{0, parent.y, 0, parent.w};
    float len = std::sqrt(yaw.y * yaw.y + yaw.w * yaw.w);
    yaw = len > 1e-6f ? eng::Quat{0, yaw.y / len, 0, yaw.w / len} : eng::Quat();
    return eng::Mat4::TRS(t.position(), yaw.Inverse() * t.rotation(), t.lossyScale()) * local;
}

}  // namespace ui
