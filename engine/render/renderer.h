// The scene renderer: gathers the main camera, lights, mesh renderers, blob shadows, trails and
// particles of active objects into a Frame3D and hands it, with the 2D overlays, to the backend.
#pragma once

#include <vector>

#include "engine/render/render_device.h"

namespace eng {

class Engine;
class Camera;

class Renderer {
public:
    Renderer(Engine* engine, RenderDevice* device);
    ~Renderer();
    // The 3D frame as the backend would receive it (tests read it headless too).
    Frame3D BuildFrame() const;
    // Builds the frame and draws it with the overlays; does nothing without a device.
    void Render(const std::vector<const DrawList2D*>& overlays);
    // The camera marked main, else the first active camera; nullptr when there is none.
    Camera* mainCamera() const;
    RenderDevice* device() const { return device_; }

private:
    Engine* engine_;
    RenderDevice* device_;
};

}  // namespace eng
