#include "engine/platform/platform.h"

#include <algorithm>

namespace eng {

EdgeInsets Platform::safeAreaInsets() const {
    // A rotated or shrunk window can leave insets that no longer fit: the top and left edges
    // keep theirs, the opposite edges get what is left.
    int w = std::max(0, DrawableWidth()), h = std::max(0, DrawableHeight());
    EdgeInsets e;
    e.left = std::clamp(safeArea_.left, 0, w);
    e.right = std::clamp(safeArea_.right, 0, w - e.left);
    e.top = std::clamp(safeArea_.top, 0, h);
    e.bottom = std::clamp(safeArea_.bottom, 0, h - e.top);
    return e;
}

}  // namespace eng
