/*
 * Maps world points through a camera to clip space or to pixels. Both routes take their angle from
 * EffectiveFieldOfView, so projected points line up with the drawn scene.
 */
#include "engine/render/projection.h"

#include <algorithm>
#include <cmath>

namespace eng {

Mat4 ViewMatrix(const CameraView& cam) {
    return Mat4::TRS(cam.position, cam.rotation, Vec3::One()).InverseAffine();
}

float EffectiveFieldOfView(const CameraView& cam, float aspect) {
    if (cam.fitAspect <= 0 || aspect <= 0 || aspect >= cam.fitAspect) return cam.fieldOfView;
    // Widens the half angle's tangent by the ratio of aspects. For 60 degrees, fitAspect 0.5 and
    // aspect 0.25, 0.577 becomes 1.155, or about 98 degrees.
    float half = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f) * cam.fitAspect / aspect;
    return std::min(2 * std::atan(half) / kDeg2Rad, 170.0f);
}

Mat4 ProjectionMatrix(const CameraView& cam, float aspect) {
    // Standard GL perspective applied to (x, y, -z): our forward +z becomes GL's -z.
    Mat4 p =
        Mat4::Perspective(EffectiveFieldOfView(cam, aspect), aspect, cam.nearClip, cam.farClip);
    Mat4 flip;
    flip.at(2, 2) = -1;
    return p * flip;
}

Vec3 WorldToScreenPoint(const CameraView& cam, Vec3 world, float width, float height) {
    return ScreenProjector(cam, width, height).Project(world);
}

// f_ reads aspect_, so aspect_ must stay declared before it in the class.
ScreenProjector::ScreenProjector(const CameraView& cam, float width, float height)
    : view_(ViewMatrix(cam)),
      aspect_(height > 0 ? width / height : 1),
      f_(1.0f / std::tan(EffectiveFieldOfView(cam, aspect_) * kDeg2Rad * 0.5f)),
      width_(width),
      height_(height) {}

Vec3 ScreenProjector::Project(Vec3 world) const {
    return ProjectFromView(view_, world);
}

Vec3 ScreenProjector::ProjectFromView(const Mat4& toView, Vec3 local) const {
    Vec3 v = toView.MultiplyPoint(local);
    // Avoids dividing by zero at the camera's plane; such points count as just in front.
    if (std::fabs(v.z) < 1e-6f) v.z = 1e-6f;
    float ndcX = (f_ / aspect_) * v.x / v.z;
    float ndcY = f_ * v.y / v.z;
    return {(ndcX * 0.5f + 0.5f) * width_, (ndcY * 0.5f + 0.5f) * height_, v.z};
}

}  // namespace eng
