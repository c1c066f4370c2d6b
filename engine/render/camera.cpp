/*
 * Gathers the camera's world placement and lens settings into one CameraView and hands it to the
 * shared projection functions. The view is rebuilt on each call, so changes to the fields or
 * transform take effect at once.
 */
#include "engine/render/camera.h"

#include "engine/assets/json_reader.h"

namespace eng {

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.fitAspect = fitAspect;
    return v;
}

// The eng:: prefix is needed here and below, because the member's own name hides the free
// function.
Mat4 Camera::ViewMatrix() const {
    return eng::ViewMatrix(view());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return eng::ProjectionMatrix(view(), aspect);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
    return eng::WorldToScreenPoint(view(), world, width, height);
}

// Each current value is passed as the fallback for its own field.
void Camera::Load(const nlohmann::json& fields, const LoadContext& ctx) {
    fieldOfView = ctx.fields().Float(fields, "fieldOfView", fieldOfView);
    nearClip = ctx.fields().Float(fields, "nearClip", nearClip);
    farClip = ctx.fields().Float(fields, "farClip", farClip);
    fitAspect = ctx.fields().Float(fields, "fitAspect", fitAspect);
    isMain = ctx.fields().Bool(fields, "isMain", isMain);
    skyTop = ctx.fields().ColorOf(fields, "skyTop", skyTop);
    skyBottom = ctx.fields().ColorOf(fields, "skyBottom", skyBottom);
}

}  // namespace eng
