// The renderer backend contract.
//
// The scene renderer (engine/render) turns cameras, mesh renderers, particles and trails into
// a Frame3D; the UI toolkit fills a DrawList2D. A backend (drivers/gl, drivers/null) draws both.
// Game and toolkit code never see the graphics API: they only fill these plain structures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// Built-in meshes, all unit-sized and centred on the origin unless noted:
// Box 1x1x1; Sphere diameter 1; Cylinder diameter 1, height 1; Cone base diameter 1 at y=-0.5,
// apex at y=+0.5; Disc diameter 1 in the XZ plane facing +y; Torus ring radius 0.5 with tube
// radius 0.1 in the XZ plane; Quad 1x1 in the XY plane facing -z.
enum class Primitive : uint8_t { Box, Sphere, Cylinder, Cone, Disc, Torus, Quad, Count };

struct DrawItem {
    Primitive mesh = Primitive::Box;
    Mat4 model;
    Color color;
    float emissive = 0;  // 0 lit normally, 1 ignores lighting (glows)
};

// A soft round shadow on the ground under a moving object.
struct BlobShadow {
    Vec3 center;  // on the ground
    float radius = 0.1f;
    float opacity = 0.35f;
};

// Additive light vanishes on a bright background; alpha particles cover what is behind them,
// so a backend draws those back to front.
enum class ParticleBlend : uint8_t { Additive, Alpha };

// One camera-facing billboard.
struct Particle {
    Vec3 position;
    float size = 0.1f;
    Color color;
    ParticleBlend blend = ParticleBlend::Additive;
};

// A ribbon through points; each point has its own width and colour (alpha fades the tail).
struct TrailStrip {
    std::vector<Vec3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
};

struct DirectionalLight {
    Vec3 direction{0.4f, -1.0f, 0.3f};  // from the light towards the scene
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.5f, 0.58f};
};

struct Frame3D {
    Mat4 view;        // world -> view (left-handed, camera looks along +z)
    Mat4 projection;  // view -> clip, already takes care of the handedness flip
    Vec3 cameraPosition;
    Color skyTop{0.498f, 0.827f, 1.0f};
    Color skyBottom{0.91f, 0.973f, 1.0f};
    DirectionalLight light;
    std::vector<DrawItem> items;
    std::vector<BlobShadow> shadows;
    std::vector<TrailStrip> trails;
    std::vector<Particle> particles;
};

using TextureId = uint32_t;  // 0 is a built-in 1x1 white texture

enum class TextureFormat : uint8_t { RGBA8, Alpha8 };

// 2D draw data in the manner of immediate-mode UI libraries: triangles in pixels, origin at the
// top-left of the drawable, y downwards.
struct Vertex2D {
    float x, y;
    float u, v;
    uint32_t rgba;  // 0xAABBGGRR (little-endian bytes R, G, B, A)
};

struct DrawCmd2D {
    TextureId texture = 0;
    float clip[4] = {0, 0, 1e9f, 1e9f};  // x0, y0, x1, y1 in pixels
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCmd2D> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

struct FrameSize {
    int width = 0;  // drawable pixels
    int height = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual FrameSize DrawableSize() const = 0;
    virtual TextureId CreateTexture(int width, int height, TextureFormat format) = 0;
    // Replaces a rectangle of the texture; pixels are tightly packed rows.
    virtual void UpdateTexture(TextureId id, int x, int y, int width, int height,
                               const void* pixels) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // One frame: the 3D view, then every 2D list in order, then present.
    virtual void Render(const Frame3D& frame, const std::vector<const DrawList2D*>& overlays) = 0;
    // Writes the last presented frame to a PNG file; false with a reason in *error on failure.
    // A device may draw straight to the window, where nothing is left to read after the frame
    // is presented: ask for KeepFrames(true) before the frames to be shot are drawn.
    virtual bool Screenshot(const std::string& pngPath, std::string* error) = 0;
    virtual void KeepFrames(bool) {}
};

}  // namespace eng
