/*
 * Turns a frame's lists of items, shadows, trails and particles into GL draws. Init makes the
 * buffers and the primitive meshes at three levels of detail; Draw then clears depth and runs the
 * passes in a fixed order, opaque things first with depth writes, then the blended ones without.
 * Opaque meshes are culled, sorted and grouped by mesh, then either written out as world-space
 * vertices for one draw or drawn instanced. The working lists are members shared between passes,
 * so a pass clears what it is about to fill. A pass whose program cannot be used is skipped.
 */
#include "engine/drivers/gl/gl_scene_passes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/drivers/gl/gl_shader_sources.h"
#include "engine/render/primitive_mesh.h"

namespace eng::gl {

namespace {

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Works on whichever vertex array and array buffer are bound at the call, so both must be bound
// first. The divisor of 1 moves the attribute on once per instance instead of once per vertex.
void InstanceAttrib(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    glVertexAttribDivisor(index, 1);
}

// An element buffer binding is stored in the bound vertex array, so for GL_ELEMENT_ARRAY_BUFFER
// the right vertex array has to be bound before this. The buffer keeps its name, so attribute
// pointers set up in Init stay valid although the store is new.
void Upload(GLenum target, GLuint buffer, size_t bytes, const void* data) {
    glBindBuffer(target, buffer);
    // A fresh store each time lets the driver keep drawing from the old one meanwhile.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

void SetColor(float* out, Color c) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

// Below these radii on screen the low and the medium meshes' corners are under a pixel off the
// true outline (r (1 − cos(π / segments)) < 0.8).
constexpr float kLowDetailPixels = 24;
constexpr float kMediumDetailPixels = 64;

}  // namespace

// Needs the context still current, which is why the device resets this object before deleting the
// context. The literal counts have to follow the arrays when a buffer is added.
ScenePasses::~ScenePasses() {
    for (Mesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint buffers[] = {m.vertices, m.indices, m.instances};
        glDeleteBuffers(3, buffers);
    }
    GLuint vaos[] = {emptyVao_, shadowVao_, particleVao_, trailVao_, mergedVao_};
    glDeleteVertexArrays(5, vaos);
    GLuint buffers[] = {quadCorners_,  shadowInstances_, particleInstances_, trailVertices_,
                        trailIndices_, mergedVertices_,  mergedIndices_};
    glDeleteBuffers(7, buffers);
}

bool ScenePasses::Init(bool gles, ProgramCache* cache, std::string*) {
    sky_.Define("sky", kSkyVertex, kSkyFragment, gles, cache);
    mesh_.Define("mesh", kMeshVertex, kMeshFragment, gles, cache);
    shadow_.Define("shadow", kShadowVertex, kShadowFragment, gles, cache);
    particle_.Define("particle", kParticleVertex, kParticleFragment, gles, cache);
    trail_.Define("trail", kTrailVertex, kTrailFragment, gles, cache);
    glGenVertexArrays(1, &emptyVao_);
    BuildMeshes();

    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);

    // Leaves the vertex array and the instance buffer bound on purpose: the InstanceAttrib calls
    // after each use attach to them. Attribute 0 is the corner and has no divisor, so it advances
    // per vertex.
    auto cornerVao = [&](GLuint* vao, GLuint* instances) {
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, instances);
        glBindBuffer(GL_ARRAY_BUFFER, *instances);
    };
    cornerVao(&shadowVao_, &shadowInstances_);
    // A shadow instance is 5 floats, centre and radius then opacity, and must match what
    // DrawShadows writes. A particle is 8, position and size then colour, as written by
    // DrawParticles.
    InstanceAttrib(1, 4, 5 * sizeof(float), 0);
    InstanceAttrib(2, 1, 5 * sizeof(float), 4 * sizeof(float));
    cornerVao(&particleVao_, &particleInstances_);
    InstanceAttrib(1, 4, 8 * sizeof(float), 0);
    InstanceAttrib(2, 4, 8 * sizeof(float), 4 * sizeof(float));

    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    glGenBuffers(1, &trailVertices_);
    glGenBuffers(1, &trailIndices_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, trailIndices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), Offset(4 * sizeof(float)));

    // The mesh program's per-instance model and normal matrices stay constant (identity) here:
    // positions and normals arrive already in the world.
    glGenVertexArrays(1, &mergedVao_);
    glBindVertexArray(mergedVao_);
    glGenBuffers(1, &mergedVertices_);
    glGenBuffers(1, &mergedIndices_);
    uploadedLayout_.clear();  // the new buffer holds no indices yet
    glBindBuffer(GL_ARRAY_BUFFER, mergedVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIndices_);
    // Position 3, normal 3, colour 4 and emissive 1 make 11 floats, 44 bytes, in the order
    // AppendMerged writes them. The attribute numbers are those of BuildMeshes, so one mesh
    // program serves both paths.
    constexpr GLsizei mergedStride = 11 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, mergedStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, mergedStride, Offset(3 * sizeof(float)));
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, mergedStride, Offset(6 * sizeof(float)));
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, mergedStride, Offset(10 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void ScenePasses::BuildMeshes() {
    // Generated once; every draw of a primitive then shares its buffers.
    constexpr size_t kPrimitives = static_cast<size_t>(Primitive::Count);
    // The index is the level times the number of primitives, plus the primitive, with the levels
    // in the order full, low, medium. MeshFor and the disc handling in DrawMeshes count on this
    // layout, and meshes_ may hold no more than the three levels listed here.
    for (size_t i = 0; i < meshes_.size(); ++i) {
        constexpr MeshDetail kLevels[] = {MeshDetail::Full, MeshDetail::Low, MeshDetail::Medium};
        MeshData data =
            MakePrimitiveMesh(static_cast<Primitive>(i % kPrimitives), kLevels[i / kPrimitives]);
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Kept on the CPU as well, since AppendMerged transforms these vertices and DrawMerged
        // copies the indices. The move has to come after the uploads and the count, which still
        // read data.
        meshData_[i] = std::move(data);

        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        constexpr GLsizei stride = sizeof(MeshInstance);
        // A matrix takes one attribute per column: the model matrix fills 2 to 5 and the normal
        // matrix 6 to 8, which leaves 9 and 10 for colour and emissive.
        for (GLuint c = 0; c < 4; ++c) InstanceAttrib(2 + c, 4, stride, c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c)
            InstanceAttrib(6 + c, 3, stride,
                           offsetof(MeshInstance, normal) + c * 3 * sizeof(float));
        InstanceAttrib(9, 4, stride, offsetof(MeshInstance, color));
        InstanceAttrib(10, 1, stride, offsetof(MeshInstance, emissive));
    }
    glBindVertexArray(0);
}

// Picks the level of detail from the radius in pixels. |p[5]| times half the height is the size of
// one unit at depth 1; with p[5] = 1.732 and a height of 1000 that is 866. At depth 10 an item of
// scale 1 has 0.6 * 86.6, about 52 pixels, and gets the medium mesh; at depth 30 it has about 17
// and gets the low one.
size_t ScenePasses::MeshFor(const DrawItem& item, const Frame3D& frame, int height) const {
    size_t full = static_cast<size_t>(item.mesh);
    const float* m = item.model.m;
    float scale = std::max({Vec3{m[0], m[1], m[2]}.Length(), Vec3{m[4], m[5], m[6]}.Length(),
                            Vec3{m[8], m[9], m[10]}.Length()});
    float radius = 0.6f * scale;  // the torus reaches 0.6, every other shape 0.5
    const float* p = frame.projection.m;
    float perPixel = std::fabs(p[5]) * 0.5f * static_cast<float>(height);
    if (p[11] != 0) {  // perspective: the size falls off with the distance
        float depth = frame.view.MultiplyPoint(item.model.Translation()).z;
        // With the camera inside the sphere or past it, the division would give huge or negative
        // sizes. Such an item may also fill the view, so it gets the full mesh.
        if (depth <= radius) return full;
        perPixel /= depth;
    }
    constexpr size_t kPrimitives = static_cast<size_t>(Primitive::Count);
    float pixels = radius * perPixel;
    return pixels < kLowDetailPixels      ? full + kPrimitives
           : pixels < kMediumDetailPixels ? full + 2 * kPrimitives
                                          : full;
}

void ScenePasses::SetPlanes(const float* m) {
    // Rows of the column-major view-projection; each plane is the last row plus or minus another.
    for (int p = 0; p < 6; ++p) {
        // The six values of p form pairs: row 0 plus and minus for left and right, row 1 for
        // bottom and top, row 2 for near and far. From -w <= x follows w + x >= 0, so the inside
        // lies on the positive side. Dividing by the normal's length turns the result into a world
        // distance, which Visible compares with a radius.
        int row = p / 2;
        float sign = p % 2 ? -1.0f : 1.0f;
        float* out = &planes_[static_cast<size_t>(p) * 4];
        for (int c = 0; c < 4; ++c) out[c] = m[c * 4 + 3] + sign * m[c * 4 + row];
        float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        if (length > 0)
            for (int c = 0; c < 4; ++c) out[c] /= length;
    }
}

// Tests a bounding sphere against the planes of the last SetPlanes, so Draw calls that first. The
// longest column of the matrix is taken as the scale, so an item flattened along one axis still
// counts, while one with next to no size is dropped. An item just outside a corner of the view may
// pass, at the price of a wasted draw.
bool ScenePasses::Visible(const DrawItem& item) const {
    const float* m = item.model.m;
    float scale = std::max({Vec3{m[0], m[1], m[2]}.Length(), Vec3{m[4], m[5], m[6]}.Length(),
                            Vec3{m[8], m[9], m[10]}.Length()});
    // The negated form also refuses a scale that is NaN.
    if (!(scale > 1e-6f)) return false;
    float radius = 0.87f * scale;  // a unit box's corner, the farthest point of any shape
    for (size_t p = 0; p < 6; ++p) {
        const float* q = &planes_[p * 4];
        if (q[0] * m[12] + q[1] * m[13] + q[2] * m[14] + q[3] < -radius) return false;
    }
    return true;
}

void ScenePasses::Draw(const Frame3D& frame, int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so writes must be on before it. Colour is not cleared, since
    // the sky fills what the opaque meshes leave.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    Mat4 viewProj = frame.projection * frame.view;
    SetPlanes(viewProj.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind outwards in the engine's left-handed space; the projection mirrors them.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawMeshes(frame, viewProj.m, false, height);
    // Last of the opaque things: on a software rasteriser every covered sky pixel is paid for.
    DrawSky(frame);

    glEnable(GL_BLEND);
    // Blended things test depth but do not write it, so opaque ones hide them and they do not hide
    // each other.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawShadows(frame, viewProj.m);
    DrawMeshes(frame, viewProj.m, true, height);
    DrawTrails(frame, viewProj.m);
    DrawParticles(frame, ParticleBlend::Alpha);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawParticles(frame, ParticleBlend::Additive);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void ScenePasses::DrawSky(const Frame3D& frame) {
    // At the far plane, so only what no mesh covers passes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Puts the depth and culling state back on both ways out, the early return without a program
    // included.
    struct Restore {
        ~Restore() {
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }
    } restore;
    if (!sky_.Use()) return;
    glUniform4f(sky_.Uniform("uTop"), frame.skyTop.r, frame.skyTop.g, frame.skyTop.b, 1);
    glUniform4f(sky_.Uniform("uBottom"), frame.skyBottom.r, frame.skyBottom.g, frame.skyBottom.b,
                1);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void ScenePasses::DrawMeshes(const Frame3D& frame, const float* viewProj, bool transparent,
                             int height) {
    // Nothing of this kind on screen: its program need not even be built.
    bool any = std::any_of(frame.items.begin(), frame.items.end(), [&](const DrawItem& item) {
        if (item.mesh >= Primitive::Count) return false;
        // Alpha splits the items: 0.999 and up is opaque, above 0 and below that is see-through,
        // and 0 or less is not drawn. The loops below repeat these tests and have to agree with
        // them.
        return transparent ? item.color.a < 0.999f && item.color.a > 0 : item.color.a >= 0.999f;
    });
    if (!any) return;
    auto fill = [](const DrawItem& item, MeshInstance* out) {
        std::memcpy(out->model, item.model.m, sizeof(out->model));
        // Cofactors of the upper 3x3: the inverse transpose up to a scale the shader
        // normalises away, and defined even for a flattened object.
        const float* m = item.model.m;
        Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
        Vec3 n[3] = {Cross(c1, c2), Cross(c2, c0), Cross(c0, c1)};
        // Cofactors equal the inverse transpose times the determinant, which is negative for a
        // mirrored item and would turn its normals inside out. Mirrored in x, c0 is (-1, 0, 0) and
        // n[0] is (1, 0, 0); their dot product is -1, and the sign makes n[0] (-1, 0, 0).
        float sign = Dot(c0, n[0]) < 0 ? -1.0f : 1.0f;
        for (int c = 0; c < 3; ++c) {
            out->normal[c * 3 + 0] = n[c].x * sign;
            out->normal[c * 3 + 1] = n[c].y * sign;
            out->normal[c * 3 + 2] = n[c].z * sign;
        }
        SetColor(out->color, item.color);
        out->emissive = item.emissive;
    };

    if (!mesh_.Use()) return;
    glUniformMatrix4fv(mesh_.Uniform("uViewProj"), 1, GL_FALSE, viewProj);
    const DirectionalLight& l = frame.light;
    Vec3 toLight = (-l.direction).Normalized();
    glUniform3f(mesh_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(mesh_.Uniform("uLightColor"), l.color.r * l.intensity, l.color.g * l.intensity,
                l.color.b * l.intensity);
    glUniform3f(mesh_.Uniform("uAmbient"), l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(mesh_.Uniform("uCamera"), frame.cameraPosition.x, frame.cameraPosition.y,
                frame.cameraPosition.z);

    if (!transparent) {
        // Near to far, so the depth test turns away hidden pixels before they are shaded.
        order_.clear();
        for (size_t i = 0; i < frame.items.size(); ++i) {
            const DrawItem& item = frame.items[i];
            if (item.color.a < 0.999f || item.mesh >= Primitive::Count || !Visible(item)) continue;
            order_.emplace_back(frame.view.MultiplyPoint(item.model.Translation()).z, i);
        }
        std::stable_sort(order_.begin(), order_.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& b : batches_) b.clear();
        for (auto& [depth, i] : order_) {
            const DrawItem& item = frame.items[i];
            auto& batch = batches_[MeshFor(item, frame, height)];
            batch.emplace_back();
            fill(item, &batch.back());
        }
        // Flat discs lie on other things: drawn first they hide the surface under them.
        constexpr size_t kPrimitives = static_cast<size_t>(Primitive::Count);
        constexpr size_t kDisc = static_cast<size_t>(Primitive::Disc);
        auto draw = [&](size_t m) {
            if (mergeOpaque_)
                AppendMerged(m, batches_[m].data(), batches_[m].size());
            else
                DrawInstances(m, batches_[m].data(), batches_[m].size());
        };
        mergedScratch_.clear();
        mergedLayout_.clear();
        // Starting at kDisc and stepping by kPrimitives visits the disc at each level of detail;
        // the second loop takes the rest.
        for (size_t m = kDisc; m < batches_.size(); m += kPrimitives) draw(m);
        for (size_t m = 0; m < batches_.size(); ++m)
            if (m % kPrimitives != kDisc) draw(m);
        if (mergeOpaque_) DrawMerged();
        return;
    }

    // See-through items blend over what is behind them, so farthest first; neighbours of the
    // same primitive still go in one draw.
    order_.clear();
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.color.a >= 0.999f || item.color.a <= 0 || item.mesh >= Primitive::Count ||
            !Visible(item))
            continue;
        order_.emplace_back(Distance(item.model.Translation(), frame.cameraPosition), i);
    }
    if (order_.empty()) return;
    std::sort(order_.begin(), order_.end(), [](auto& a, auto& b) { return a.first > b.first; });
    single_.clear();
    // Items are drawn in runs: sorted meshes A, A, B, A make three draws of 2, 1 and 1, since
    // joining the last A to the first two would break the back-to-front order. A change of detail
    // level ends a run as well. The last run is drawn after the loop.
    size_t runMesh = MeshFor(frame.items[order_.front().second], frame, height);
    for (auto& [dist, i] : order_) {
        const DrawItem& item = frame.items[i];
        size_t mesh = MeshFor(item, frame, height);
        if (mesh != runMesh) {
            DrawInstances(runMesh, single_.data(), single_.size());
            single_.clear();
            runMesh = mesh;
        }
        single_.emplace_back();
        fill(item, &single_.back());
    }
    DrawInstances(runMesh, single_.data(), single_.size());
}

void ScenePasses::DrawInstances(size_t mesh, const MeshInstance* data, size_t count) {
    if (count == 0) return;
    Mesh& m = meshes_[mesh];
    glBindVertexArray(m.vao);
    Upload(GL_ARRAY_BUFFER, m.instances, count * sizeof(MeshInstance), data);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
}

// Writes count copies of the mesh into mergedScratch_, transformed on the CPU, and notes the pair
// (mesh, count) so that DrawMerged can build matching indices. The model matrix is column-major
// with the translation in 12 to 14; normals go through the 3x3 matrix alone and may come out
// longer or shorter than 1.
void ScenePasses::AppendMerged(size_t mesh, const MeshInstance* data, size_t count) {
    if (count == 0) return;
    mergedLayout_.emplace_back(mesh, count);
    const MeshData& md = meshData_[mesh];
    for (size_t k = 0; k < count; ++k) {
        const MeshInstance& in = data[k];
        const float* m = in.model;
        const float* n = in.normal;
        for (const MeshVertex& v : md.vertices) {
            const Vec3 p = v.position, q = v.normal;
            mergedScratch_.insert(
                mergedScratch_.end(),
                {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                 m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
                 n[0] * q.x + n[3] * q.y + n[6] * q.z, n[1] * q.x + n[4] * q.y + n[7] * q.z,
                 n[2] * q.x + n[5] * q.y + n[8] * q.z, in.color[0], in.color[1], in.color[2],
                 in.color[3], in.emissive});
        }
    }
}

void ScenePasses::DrawMerged() {
    if (mergedLayout_.empty()) return;
    glBindVertexArray(mergedVao_);
    // Constant attributes are the context's, not the vertex array's: set for this draw.
    glVertexAttrib4f(2, 1, 0, 0, 0);
    glVertexAttrib4f(3, 0, 1, 0, 0);
    glVertexAttrib4f(4, 0, 0, 1, 0);
    glVertexAttrib4f(5, 0, 0, 0, 1);
    glVertexAttrib3f(6, 1, 0, 0);
    glVertexAttrib3f(7, 0, 1, 0);
    glVertexAttrib3f(8, 0, 0, 1);
    Upload(GL_ARRAY_BUFFER, mergedVertices_, mergedScratch_.size() * sizeof(float),
           mergedScratch_.data());
    // The indices depend on which meshes appear, how often and in what order, not on where they
    // stand. While that list stays the same, moving items cost a vertex upload and nothing more.
    if (mergedLayout_ != uploadedLayout_) {
        mergedIndexScratch_.clear();
        uint32_t base = 0;
        for (const auto& [mesh, count] : mergedLayout_) {
            const MeshData& md = meshData_[mesh];
            for (size_t k = 0; k < count; ++k) {
                // Copies are laid end to end: with a mesh of 24 vertices, index 3 of the second
                // copy becomes 27. The sum can pass 65535, hence 32-bit indices here although the
                // meshes use 16.
                for (uint16_t i : md.indices) mergedIndexScratch_.push_back(base + i);
                base += static_cast<uint32_t>(md.vertices.size());
            }
        }
        Upload(GL_ELEMENT_ARRAY_BUFFER, mergedIndices_,
               mergedIndexScratch_.size() * sizeof(uint32_t), mergedIndexScratch_.data());
        uploadedLayout_ = mergedLayout_;
        mergedIndexCount_ = mergedIndexScratch_.size();
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mergedIndexCount_), GL_UNSIGNED_INT, nullptr);
}

void ScenePasses::DrawShadows(const Frame3D& frame, const float* viewProj) {
    if (frame.shadows.empty()) return;
    scratch_.clear();
    for (const BlobShadow& s : frame.shadows) {
        if (s.opacity <= 0 || s.radius <= 0) continue;
        scratch_.insert(scratch_.end(), {s.center.x, s.center.y + 0.003f, s.center.z, s.radius,
                                         std::min(s.opacity, 1.0f)});
    }
    if (scratch_.empty()) return;
    // The culling, depth and offset state changed here is undone both at the end and on the early
    // return, because the see-through meshes come next and expect Draw's settings.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    // Pulled towards the camera so the floor under it never wins the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    if (!shadow_.Use()) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        return;
    }
    glUniformMatrix4fv(shadow_.Uniform("uViewProj"), 1, GL_FALSE, viewProj);
    glUniform3f(shadow_.Uniform("uShadowColor"), 0.05f, 0.07f, 0.14f);
    glBindVertexArray(shadowVao_);
    Upload(GL_ARRAY_BUFFER, shadowInstances_, scratch_.size() * sizeof(float), scratch_.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_.size() / 5));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

void ScenePasses::DrawTrails(const Frame3D& frame, const float* viewProj) {
    scratch_.clear();
    trailIndexScratch_.clear();
    for (const TrailStrip& strip : frame.trails) {
        size_t n = std::min({strip.points.size(), strip.widths.size(), strip.colors.size()});
        if (n < 2) continue;
        // A vertex is 8 floats and a point gives two vertices, so a strip that follows one of 3
        // points starts at vertex 6.
        uint32_t base = static_cast<uint32_t>(scratch_.size() / 8);
        Vec3 lastSide{1, 0, 0};
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = strip.points[i];
            // Runs from the next point to the previous one; at the two ends the point itself
            // stands in for the missing neighbour.
            Vec3 along = strip.points[i == 0 ? 0 : i - 1] - strip.points[i + 1 < n ? i + 1 : i];
            // Flat towards the camera, so the ribbon never turns edge-on.
            Vec3 side = Cross(along, frame.cameraPosition - p).Normalized();
            // A unit vector has a squared length of 1, so less than 0.5 means there was no usable
            // direction, as when points coincide or the trail runs straight at the camera. The
            // previous side then carries on.
            if (side.LengthSq() < 0.5f) side = lastSide;
            lastSide = side;
            Vec3 half = side * (strip.widths[i] * 0.5f);
            Color c = strip.colors[i];
            Vec3 a = p + half, b = p - half;
            scratch_.insert(scratch_.end(), {a.x, a.y, a.z, 1, c.r, c.g, c.b, c.a});
            scratch_.insert(scratch_.end(), {b.x, b.y, b.z, -1, c.r, c.g, c.b, c.a});
        }
        // Two triangles per gap between points, wound alike: 3 points give 6 vertices and 12
        // indices.
        for (uint32_t i = 0; i + 1 < n; ++i) {
            uint32_t v = base + 2 * i;
            trailIndexScratch_.insert(trailIndexScratch_.end(),
                                      {v, v + 1, v + 2, v + 1, v + 3, v + 2});
        }
    }
    if (trailIndexScratch_.empty()) return;
    glDisable(GL_CULL_FACE);
    if (!trail_.Use()) {
        glEnable(GL_CULL_FACE);
        return;
    }
    glUniformMatrix4fv(trail_.Uniform("uViewProj"), 1, GL_FALSE, viewProj);
    glBindVertexArray(trailVao_);
    Upload(GL_ARRAY_BUFFER, trailVertices_, scratch_.size() * sizeof(float), scratch_.data());
    Upload(GL_ELEMENT_ARRAY_BUFFER, trailIndices_, trailIndexScratch_.size() * sizeof(uint32_t),
           trailIndexScratch_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(trailIndexScratch_.size()), GL_UNSIGNED_INT,
                   nullptr);
    glEnable(GL_CULL_FACE);
}

// Called once per blend kind, because Draw changes the blend function between the two calls.
// View-space z grows away from the camera, so sorting by larger z first puts the farthest particle
// at the front of the list.
void ScenePasses::DrawParticles(const Frame3D& frame, ParticleBlend blend) {
    order_.clear();
    for (size_t i = 0; i < frame.particles.size(); ++i) {
        const Particle& p = frame.particles[i];
        if (p.blend != blend || p.color.a <= 0 || p.size <= 0) continue;
        order_.emplace_back(frame.view.MultiplyPoint(p.position).z, i);
    }
    if (order_.empty()) return;
    // Additive light sums the same in any order; alpha covers, so farthest first.
    if (blend == ParticleBlend::Alpha)
        std::stable_sort(order_.begin(), order_.end(),
                         [](auto& a, auto& b) { return a.first > b.first; });
    scratch_.clear();
    for (auto& [depth, i] : order_) {
        const Particle& p = frame.particles[i];
        scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                         p.color.r, p.color.g, p.color.b, p.color.a});
    }
    // Culling stays off on return; the particle passes are the last in Draw, which then turns it
    // off itself.
    glDisable(GL_CULL_FACE);
    if (!particle_.Use()) return;
    glUniformMatrix4fv(particle_.Uniform("uView"), 1, GL_FALSE, frame.view.m);
    glUniformMatrix4fv(particle_.Uniform("uProj"), 1, GL_FALSE, frame.projection.m);
    glBindVertexArray(particleVao_);
    Upload(GL_ARRAY_BUFFER, particleInstances_, scratch_.size() * sizeof(float), scratch_.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scratch_.size() / 8));
}

}  // namespace eng::gl
