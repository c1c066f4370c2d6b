// Draws a Frame3D: opaque meshes (placed on the CPU into one draw, flat discs first, near to far,
// small ones with fewer triangles), the sky where nothing covers it, blob shadows, see-through
// meshes back to front, trail ribbons, alpha particles back to front, then additive ones.
#pragma once

#include "engine/drivers/gl/gl_api.h"

#include <array>
#include <string>
#include <vector>

#include "engine/drivers/gl/gl_program.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_device.h"

namespace eng::gl {

class ScenePasses {
public:
    ScenePasses() = default;
    ~ScenePasses();
    ScenePasses(const ScenePasses&) = delete;
    ScenePasses& operator=(const ScenePasses&) = delete;

    // Programs are defined here and built when first drawn with.
    bool Init(bool gles, ProgramCache* cache, std::string* error);
    // Into the bound frame buffer, which has a depth buffer and the given size.
    void Draw(const Frame3D& frame, int width, int height);
    // Opaque meshes placed on the CPU into one buffer and drawn at once (the default): a
    // software rasteriser pays for every instance about as much as for a draw of its own.
    // Off, each primitive is drawn instanced.
    void SetMergeOpaque(bool merge) { mergeOpaque_ = merge; }

private:
    struct MeshInstance {
        float model[16];
        float normal[9];
        float color[4];
        float emissive;
    };
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    // Meshes of each primitive at full, low and medium detail.
    static constexpr size_t kMeshes = static_cast<size_t>(Primitive::Count) * 3;
    void BuildMeshes();
    // Which mesh draws an item: the low or medium one when it covers only a few or a few dozen
    // pixels of `height`.
    size_t MeshFor(const DrawItem& item, const Frame3D& frame, int height) const;
    // False for an item of no size or wholly outside the view: its triangles would be
    // transformed only to be thrown away.
    bool Visible(const DrawItem& item) const;
    std::array<float, 24> planes_{};  // the view's six planes (a, b, c, d) of this frame
    void DrawSky(const Frame3D& frame);
    void DrawMeshes(const Frame3D& frame, const float* viewProj, bool transparent, int height);
    void SetPlanes(const float* viewProj);
    void DrawInstances(size_t mesh, const MeshInstance* data, size_t count);
    // Appends the instances' triangles, placed in the world, to the merged buffers.
    void AppendMerged(size_t mesh, const MeshInstance* data, size_t count);
    void DrawMerged();
    void DrawShadows(const Frame3D& frame, const float* viewProj);
    void DrawTrails(const Frame3D& frame, const float* viewProj);
    void DrawParticles(const Frame3D& frame, ParticleBlend blend);

    Program sky_, mesh_, shadow_, particle_, trail_;
    std::array<Mesh, kMeshes> meshes_{};
    GLuint emptyVao_ = 0;
    GLuint quadCorners_ = 0;  // (-1,-1)..(1,1) as a 4-vertex strip
    GLuint shadowVao_ = 0, shadowInstances_ = 0;
    GLuint particleVao_ = 0, particleInstances_ = 0;
    GLuint trailVao_ = 0, trailVertices_ = 0, trailIndices_ = 0;
    std::array<std::vector<MeshInstance>, kMeshes> batches_;
    std::vector<std::pair<float, size_t>> order_;  // see-through items or particles by depth
    std::vector<MeshInstance> single_;
    std::vector<float> scratch_;
    std::vector<uint32_t> trailIndexScratch_;
    std::array<MeshData, kMeshes> meshData_;
    bool mergeOpaque_ = true;
    GLuint mergedVao_ = 0, mergedVertices_ = 0, mergedIndices_ = 0;
    std::vector<float> mergedScratch_;  // position, normal, colour, emissive per vertex
    std::vector<uint32_t> mergedIndexScratch_;
    // Which meshes and how many of each, in drawing order: the merged indices change only when
    // this does, so most frames upload only the vertices.
    std::vector<std::pair<size_t, size_t>> mergedLayout_, uploadedLayout_;
    size_t mergedIndexCount_ = 0;  // of the uploaded layout
};

}  // namespace eng::gl
