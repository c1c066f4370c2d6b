// A render device that draws nothing: it counts frames, keeps the last 3D frame and the
// size of the last overlays, and holds textures as CPU arrays.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/render_device.h"

namespace eng {

class NullRenderDevice : public RenderDevice {
public:
    struct Texture {
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
        std::vector<uint8_t> pixels;
    };

    explicit NullRenderDevice(int width = 1080, int height = 1920) : size_{width, height} {}

    FrameSize DrawableSize() const override { return size_; }
    TextureId CreateTexture(int width, int height, TextureFormat format) override;
    void UpdateTexture(TextureId id, int x, int y, int width, int height,
                       const void* pixels) override;
    void DestroyTexture(TextureId id) override;
    void Render(const Frame3D& frame, const std::vector<const DrawList2D*>& overlays) override;
    // Nothing is drawn, so there is nothing to save.
    bool Screenshot(const std::string& pngPath, std::string* error) override;

    uint64_t frames() const { return frames_; }
    const Frame3D& lastFrame() const { return last_; }
    // Vertex count of each overlay of the last frame, in order.
    const std::vector<size_t>& lastOverlayVertexCounts() const { return overlayVertices_; }
    // nullptr for an unknown or destroyed id.
    const Texture* texture(TextureId id) const;
    size_t textureCount() const { return textures_.size(); }
    void Resize(int width, int height) { size_ = {width, height}; }

private:
    FrameSize size_;
    uint64_t frames_ = 0;
    Frame3D last_;
    std::vector<size_t> overlayVertices_;
    std::map<TextureId, Texture> textures_;
    TextureId nextTexture_ = 1;
};

}  // namespace eng
