/*
 * Stands in for a GPU by keeping what it is given in memory. Textures live in a map under ids that
 * count up from 1 and are not reused, and uploads are clipped and copied into their pixel arrays.
 * Render keeps a copy of the frame and the overlay sizes, replacing those of the frame before.
 */
#include "engine/drivers/null/null_render_device.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

int BytesPerPixel(TextureFormat f) {
    return f == TextureFormat::RGBA8 ? 4 : 1;
}

}  // namespace

TextureId NullRenderDevice::CreateTexture(int width, int height, TextureFormat format) {
    if (width <= 0 || height <= 0) return 0;
    Texture t;
    t.width = width;
    t.height = height;
    t.format = format;
    // Pixels start at zero, so areas not yet uploaded have a known value.
    t.pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(format), 0);
    TextureId id = nextTexture_++;
    textures_.emplace(id, std::move(t));
    return id;
}

void NullRenderDevice::UpdateTexture(TextureId id, int x, int y, int width, int height,
                                     const void* pixels) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !pixels) return;
    Texture& t = it->second;
    // Clip to the texture like a GPU upload would refuse to write outside it.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, t.width), y1 = std::min(y + height, t.height);
    if (x0 >= x1 || y0 >= y1) return;
    int bpp = BytesPerPixel(t.format);
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int row = y0; row < y1; ++row) {
        // The source is tightly packed with rows of the full, unclipped width, so clipping skips
        // pixels but keeps the stride. With x = -1 and RGBA8, x0 is 0 and each row is read from
        // its byte 4.
        const uint8_t* from = src + (static_cast<size_t>(row - y) * width + (x0 - x)) * bpp;
        uint8_t* to = t.pixels.data() + (static_cast<size_t>(row) * t.width + x0) * bpp;
        std::memcpy(to, from, static_cast<size_t>(x1 - x0) * bpp);
    }
}

void NullRenderDevice::DestroyTexture(TextureId id) {
    textures_.erase(id);
}

void NullRenderDevice::Render(const Frame3D& frame,
                              const std::vector<const DrawList2D*>& overlays) {
    ++frames_;
    last_ = frame;
    // A null overlay is counted as 0 rather than skipped, so positions match the caller's list.
    overlayVertices_.clear();
    for (const DrawList2D* list : overlays)
        overlayVertices_.push_back(list ? list->vertices.size() : 0);
}

bool NullRenderDevice::Screenshot(const std::string&, std::string* error) {
    if (error) *error = "the null render device draws no pixels";
    return false;
}

const NullRenderDevice::Texture* NullRenderDevice::texture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace eng
