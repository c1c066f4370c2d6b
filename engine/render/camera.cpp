#include "engine/render/camera.h"

#include "engine/assets/instantiate.h"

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

Mat4 Camera::ViewMatrix() const {
    return eng::ViewMatrix(view());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return eng::ProjectionMatrix(view(), aspect);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
    return eng::WorldToScreenPoint(view(), world, width, height);
}

void Camera::Load(const nlohmann::json& fields, const LoadContext&) {
    fieldOfView = JsonFloat(fields, "fieldOfView", fieldOfView);
    nearClip = JsonFloat(fields, "nearClip", nearClip);
    farClip = JsonFloat(fields, "farClip", farClip);
    fitAspect = JsonFloat(fields, "fitAspect", fitAspect);
    isMain = JsonBool(fields, "isMain", isMain);
    skyTop = JsonColor(fields, "skyTop", skyTop);
    skyBottom = JsonColor(fields, "skyBottom", skyBottom);
}

}  // namespace eng
