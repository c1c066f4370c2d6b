// A perspective camera. The scene's main camera is the one marked isMain, else the first
// active one (see Renderer::mainCamera).
#pragma once

#include "engine/core/object.h"
#include "engine/render/projection.h"

namespace eng {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200;
    float fitAspect = 0;  // see CameraView::fitAspect
    bool isMain = false;
    Color skyTop = Color::Hex(0x7FD3FF);
    Color skyBottom = Color::Hex(0xE8F8FF);

    // Placement and lens as the projection maths wants them (world placement, scale ignored).
    CameraView view() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // Pixels of a width x height drawable, origin bottom-left; z is the view depth.
    Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;

    void Load(const nlohmann::json& fields, const LoadContext& ctx) override;
};

}  // namespace eng
