// Markers on the screen's edge for the enemy tops out of view: each points from where it sits
// towards its top, follows it, and goes when the top comes into view or leaves the match.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "uikit/object.h"

namespace ui {
class GComponent;
}

namespace game {

struct ViewRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct EdgePlacement {
    bool shown = false;
    eng::Vec2 at;       // the marker's centre, in the view's coordinates
    float degrees = 0;  // clockwise from pointing right (y down)
};

// `point` is where the top is on the screen (design units, y down); `behind` says it lies
// behind the camera, where a projection comes out mirrored. The marker keeps `margin` inside
// `view`.
EdgePlacement PlaceEdgeMarker(eng::Vec2 point, bool behind, ViewRect view, float margin);

class EdgeMarkers {
public:
    // Markers are made from the package's "EdgeMarker" inside `layer`.
    explicit EdgeMarkers(ui::GComponent* layer);
    // One marker per top of `enemies` still in the match and out of view; none when
    // `shown` is false.
    void Update(const std::vector<eng::Obj>& enemies, bool shown);
    int shownCount() const { return shown_; }

private:
    ui::GObject* MarkerAt(size_t index);
    ui::Ref<ui::GComponent> layer_;
    std::vector<ui::Ref<ui::GObject>> markers_;
    int shown_ = 0;
};

}  // namespace game
