// Recording and replaying what an object drew (see PaintRecord).
#include <algorithm>
#include <cstring>

#include "uikit/internal/painter.h"

namespace ui::detail {

namespace {

// An empty stack means the default Color, the same start value PushTint uses, so records taken
// outside any tint compare equal.
Color TopTint(const std::vector<Color>& tints) {
    return tints.empty() ? Color{} : tints.back();
}

// Must give the same open rectangle as Painter::Begin for an empty stack, or Replay's comparison
// would not describe what was drawn.
ClipRect TopClip(const std::vector<ClipRect>& clips) {
    return clips.empty() ? ClipRect{0, 0, 1e9f, 1e9f} : clips.back();
}

}  // namespace

// Copies what was appended since the mark. It relies on output growing at the end and on indices
// after the mark pointing to vertices after it.
void Painter::Record(const Mark& from, PaintRecord* record) const {
    PaintRecord& r = *record;
    r.vertices.assign(out_.vertices.begin() + static_cast<long>(from.vertices),
                      out_.vertices.end());
    // Indices are made relative to the mark, so the record can be placed anywhere: with 100
    // vertices before it, index 107 is stored as 7.
    r.indices.resize(out_.indices.size() - from.indices);
    for (size_t i = 0; i < r.indices.size(); ++i)
        r.indices[i] = out_.indices[from.indices + i] - static_cast<uint32_t>(from.vertices);
    r.commands.clear();
    // The first triangles may have gone into the command that was open before.
    if (from.commands > 0) {
        const eng::DrawCmd2D& open = out_.commands[from.commands - 1];
        size_t end = open.indexOffset + open.indexCount;
        // Takes the open command's share past the mark: one covering indices 0 to 30 with the mark
        // at 24 gives a recorded command of 6.
        if (end > from.indices) {
            PaintRecord::Cmd c{open.texture, {}, static_cast<uint32_t>(end - from.indices)};
            std::memcpy(c.clip, open.clip, sizeof c.clip);
            r.commands.push_back(c);
        }
    }
    for (size_t i = from.commands; i < out_.commands.size(); ++i) {
        const eng::DrawCmd2D& cmd = out_.commands[i];
        PaintRecord::Cmd c{cmd.texture, {}, cmd.indexCount};
        std::memcpy(c.clip, cmd.clip, sizeof c.clip);
        r.commands.push_back(c);
    }
    // Tint is baked into the vertex colours and raster scale into curve detail and glyph choice,
    // so both are kept for Replay to compare.
    r.tint = TopTint(tints_);
    r.clip = TopClip(clips_);
    r.rasterScale = rasterScale_;
    r.valid = true;
}

// Refuses before appending anything, so the caller can draw afresh after false. The transform
// isn't checked here; it has to be part of the caller's key.
bool Painter::Replay(const PaintRecord& r) {
    if (!r.valid || r.rasterScale != rasterScale_ || !(r.tint == TopTint(tints_)) ||
        !(r.clip == TopClip(clips_)))
        return false;
    const auto base = static_cast<uint32_t>(out_.vertices.size());
    out_.vertices.insert(out_.vertices.end(), r.vertices.begin(), r.vertices.end());
    // Commands hold counts without offsets, so next tracks where each one's indices begin in the
    // record.
    size_t next = 0;
    for (const PaintRecord::Cmd& c : r.commands) {
        // Joins the open command exactly when drawing afresh would have (see Begin).
        bool join = !out_.commands.empty() && out_.commands.back().texture == c.texture &&
                    std::memcmp(out_.commands.back().clip, c.clip, sizeof c.clip) == 0;
        if (!join) {
            eng::DrawCmd2D cmd;
            cmd.texture = c.texture;
            std::memcpy(cmd.clip, c.clip, sizeof c.clip);
            cmd.indexOffset = static_cast<uint32_t>(out_.indices.size());
            out_.commands.push_back(cmd);
        }
        // Moves the relative indices to where the vertices now sit: 7 with 250 vertices already
        // out becomes 257.
        for (size_t i = next; i < next + c.indexCount; ++i)
            out_.indices.push_back(r.indices[i] + base);
        out_.commands.back().indexCount += c.indexCount;
        next += c.indexCount;
    }
    return true;
}

}  // namespace ui::detail
