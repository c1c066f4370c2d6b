// An object's last drawing kept for the next frame: drawn afresh only when the object's own
// inputs (its key: what it draws, its size, alpha, the map to the target) or the painter's
// state differ from last time. Static screens then cost a copy per frame, not a tessellation
// and a glyph lookup per character.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "uikit/internal/painter.h"

namespace ui::detail {

class PaintCache {
public:
    // True when the last drawing was made with this key and has been appended again.
    bool Replay(Painter& painter, std::initializer_list<float> key) {
        if (!record_.valid || key.size() != key_.size() ||
            !std::equal(key.begin(), key.end(), key_.begin()))
            return false;
        return painter.Replay(record_);
    }
    // Keeps what was drawn since `from`, under this key.
    void Keep(const Painter& painter, const Painter::Mark& from, std::initializer_list<float> key) {
        key_.assign(key.begin(), key.end());
        painter.Record(from, &record_);
    }
    void Clear() { record_.valid = false; }

private:
    PaintRecord record_;
    std::vector<float> key_;
};

}  // namespace ui::detail
