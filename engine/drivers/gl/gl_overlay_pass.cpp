/*
 * Draws 2D triangle lists over the frame with one program, one vertex array and two buffers that
 * are refilled for each list. Init sets up the vertex layout and must run before Draw. Draw asks
 * MarkUntextured whether a list's untextured triangles can be marked in a copy of its vertices; if
 * so, neighbouring commands with compatible textures become one run. A run whose clip is not empty
 * then gets a scissor rectangle, a texture and a single glDrawElements call.
 */
#include "engine/drivers/gl/gl_overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/drivers/gl/gl_shader_sources.h"

namespace eng::gl {

// The GL context must still be current here. Names that are still 0 are ignored by the delete
// calls.
OverlayPass::~OverlayPass() {
    glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {vertices_, indices_};
    glDeleteBuffers(2, buffers);
}

bool OverlayPass::Init(bool gles, ProgramCache* cache, std::string*) {
    program_.Define("overlay", kOverlayVertex, kOverlayFragment, gles, cache);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The index buffer binding is stored in the vertex array, so it has to be made while vao_ is
    // bound. The vertex buffer is captured by each glVertexAttribPointer call below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    constexpr GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);
    return true;
}

// Records in uses_ which kinds of command touch each vertex, then marks the untextured ones in
// marked_. True lets Draw use marked_ and merge commands; after false, marked_ may be stale or
// half marked and must not be drawn. Every index has to be below the vertex count, which Draw
// checks first.
bool OverlayPass::MarkUntextured(const DrawList2D& list) {
    // A vertex shared by an untextured and a textured command cannot carry the mark.
    enum : uint8_t { kPlain = 1, kTextured = 2 };
    uses_.assign(list.vertices.size(), 0);
    bool anyPlain = false;
    const size_t total = list.indices.size();
    for (const DrawCmd2D& cmd : list.commands) {
        if (cmd.indexOffset >= total) continue;
        size_t end = std::min<size_t>(cmd.indexOffset + size_t{cmd.indexCount}, total);
        uint8_t use = cmd.texture == 0 ? kPlain : kTextured;
        anyPlain = anyPlain || use == kPlain;
        for (size_t i = cmd.indexOffset; i < end; ++i) uses_[list.indices[i]] |= use;
    }
    if (!anyPlain) return false;
    marked_ = list.vertices;
    for (size_t v = 0; v < marked_.size(); ++v) {
        if (uses_[v] == (kPlain | kTextured)) return false;
        if (uses_[v] == kPlain) marked_[v].u = -2;
    }
    return true;
}

void OverlayPass::Draw(const std::vector<const DrawList2D*>& lists, int width, int height,
                       const std::function<GLuint(TextureId, bool* alphaOnly)>& texture) {
    if (width <= 0 || height <= 0 || lists.empty()) return;
    bool any = false;
    for (const DrawList2D* list : lists) any = any || (list && !list->indices.empty());
    // Use builds the program on first need, so it is called only once there is something to draw.
    if (!any || !program_.Use()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha takes GL_ONE as its source factor so that coverage accumulates: 0.5 over 0 stores 0.5,
    // where GL_SRC_ALPHA would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uTexture"), 0);
    GLint alphaOnlyAt = program_.Uniform("uAlphaOnly");
    // -1 equals neither 0 nor 1, so the first draw sets the uniform whatever its value.
    int alphaOnlySet = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);

    for (const DrawList2D* list : lists) {
        if (!list || list->vertices.empty() || list->indices.empty()) continue;
        // An index past the vertices would make the GPU read outside the buffer.
        if (*std::max_element(list->indices.begin(), list->indices.end()) >= list->vertices.size())
            continue;
        bool merge = MarkUntextured(*list);
        const std::vector<Vertex2D>& vertices = merge ? marked_ : list->vertices;
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->indices.size() * sizeof(uint32_t)),
                     list->indices.data(), GL_STREAM_DRAW);
        const size_t total = list->indices.size();
        const auto& cmds = list->commands;
        for (size_t c = 0; c < cmds.size();) {
            const DrawCmd2D& cmd = cmds[c];
            // A command reaching past the index data would read out of bounds on the GPU.
            if (cmd.indexCount == 0 || cmd.indexOffset >= total) {
                ++c;
                continue;
            }
            size_t first = cmd.indexOffset;
            size_t end = std::min<size_t>(first + cmd.indexCount, total);
            TextureId runTexture = cmd.texture;
            size_t next = c + 1;
            // Extends the run while commands share the clip and their indices follow on directly.
            // With 6 indices each at offsets 0, 6 and 12 and textures 0, 5 and 0, the run takes
            // texture 5 and ends at 18; a following texture 7 would start a new run.
            while (merge && next < cmds.size()) {
                const DrawCmd2D& n = cmds[next];
                bool sameClip = std::equal(std::begin(n.clip), std::end(n.clip), cmd.clip);
                bool fits = n.texture == 0 || runTexture == 0 || n.texture == runTexture;
                if (!sameClip || !fits || n.indexOffset != end || n.indexCount == 0) break;
                end = std::min<size_t>(end + n.indexCount, total);
                if (runTexture == 0) runTexture = n.texture;
                ++next;
            }
            // Advanced before the clip test, so an empty clip skips the whole run and the loop
            // still moves on.
            c = next;
            // Clip rectangles are top-left based; GL's scissor is bottom-left based.
            float x0 = std::clamp(cmd.clip[0], 0.0f, static_cast<float>(width));
            float y0 = std::clamp(cmd.clip[1], 0.0f, static_cast<float>(height));
            float x1 = std::clamp(cmd.clip[2], 0.0f, static_cast<float>(width));
            float y1 = std::clamp(cmd.clip[3], 0.0f, static_cast<float>(height));
            if (x1 <= x0 || y1 <= y0) continue;
            // Floor and ceil round outwards so that partly covered pixels stay. At height 600, a
            // clip from y 100 to 200 gives sy 400 and a scissor height of 100.
            GLint sx = static_cast<GLint>(std::floor(x0));
            GLint sy = static_cast<GLint>(std::floor(static_cast<float>(height) - y1));
            glScissor(sx, sy, static_cast<GLsizei>(std::ceil(x1) - static_cast<float>(sx)),
                      static_cast<GLsizei>(std::ceil(static_cast<float>(height) - y0) -
                                           static_cast<float>(sy)));
            bool alphaOnly = false;
            glBindTexture(GL_TEXTURE_2D, texture(runTexture, &alphaOnly));
            if (alphaOnlySet != static_cast<int>(alphaOnly)) {
                alphaOnlySet = alphaOnly;
                glUniform1i(alphaOnlyAt, alphaOnlySet);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        }
    }
    // A scissor test left on would also limit later glClear calls. The depth test and culling stay
    // off on return.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace eng::gl
