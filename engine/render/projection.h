// Camera maths shared by the renderer and by anything that places things on screen
// (world-space UI panels, tap tests). Left-handed view space: the camera looks along +z.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct CameraView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200;
    // Width/height of the screen the lens was framed for, or 0. On a narrower screen the
    // vertical angle opens so the width seen stays what it was at this shape (a portrait
    // framing holds on taller phones); on wider screens the vertical angle is kept.
    float fitAspect = 0;
};

// The vertical angle (degrees) the lens uses on a screen of this width/height.
float EffectiveFieldOfView(const CameraView& cam, float aspect);

// World -> view: the inverse of the camera's placement.
Mat4 ViewMatrix(const CameraView& cam);
// View -> OpenGL clip space, flipping z so that +z (forward) maps into the view volume.
Mat4 ProjectionMatrix(const CameraView& cam, float aspect);
// Pixels of a drawable of the given size, origin bottom-left, y up; z is the view depth
// (negative behind the camera).
Vec3 WorldToScreenPoint(const CameraView& cam, Vec3 world, float width, float height);

// The same mapping with the view matrix and lens worked out once, for projecting many points
// (every vertex of a world-space panel) through one camera.
class ScreenProjector {
public:
    ScreenProjector(const CameraView& cam, float width, float height);
    Vec3 Project(Vec3 world) const;
    // For many points of one object: `toWorld` folded into the view once (ThroughView), then
    // each point projected from the object's own coordinates with a single transform.
    Mat4 ThroughView(const Mat4& toWorld) const { return view_ * toWorld; }
    Vec3 ProjectFromView(const Mat4& toView, Vec3 local) const;

private:
    Mat4 view_;
    float aspect_, f_, width_, height_;
};

}  // namespace eng
