// Draws DrawList2D overlays: textured, vertex-coloured triangles in pixels with a scissor
// rectangle per command, blended over the 3D view in list order. Neighbouring commands that
// differ only by one being untextured share a draw: a software rasteriser pays per draw.
#pragma once

#include "engine/drivers/gl/gl_api.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/drivers/gl/gl_program.h"
#include "engine/render/render_device.h"

namespace eng::gl {

class OverlayPass {
public:
    OverlayPass() = default;
    ~OverlayPass();
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

    bool Init(bool gles, ProgramCache* cache, std::string* error);
    // `texture` maps an id to a GL texture (unknown ids must map to the white texture).
    void Draw(const std::vector<const DrawList2D*>& lists, int width, int height,
              const std::function<GLuint(TextureId, bool* alphaOnly)>& texture);

private:
    // Plain coloured triangles (texture 0) between textured ones of the same clip go in one
    // draw with them: their vertices are marked for the shader to skip the texture.
    bool MarkUntextured(const DrawList2D& list);

    Program program_;
    std::vector<Vertex2D> marked_;
    std::vector<uint8_t> uses_;
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace eng::gl
