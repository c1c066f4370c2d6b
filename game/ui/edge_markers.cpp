/*
 * Points at enemies outside the view with markers along the screen edge. Update projects each
 * enemy in play, converts the result to UI units and asks PlaceEdgeMarker where its marker goes;
 * MarkerAt supplies one from a pool that grows on demand. shown_ is both the count of markers in
 * use and the next free pool slot, so the used markers sit at the front and the rest are hidden.
 */
#include "game/ui/edge_markers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/move_enemy.h"
#include "uikit/component.h"
#include "uikit/package.h"
#include "uikit/root.h"
#include "uikit/stage.h"

namespace game {

namespace {
constexpr float kMargin = 56;  // from the safe edge to the marker's centre
constexpr float kPi = 3.14159265f;
}  // namespace

EdgePlacement PlaceEdgeMarker(eng::Vec2 point, bool behind, ViewRect view, float margin) {
    EdgePlacement out;
    bool inside = point.x >= view.x && point.x <= view.x + view.width && point.y >= view.y &&
                  point.y <= view.y + view.height;
    // A point behind the camera can still project inside the view, so it gets a marker.
    if (inside && !behind) return out;
    eng::Vec2 centre{view.x + view.width / 2, view.y + view.height / 2};
    eng::Vec2 d = point - centre;
    if (behind) d = d * -1.f;  // the projection of a point behind the eye is mirrored
    float halfW = std::max(0.f, view.width / 2 - margin);
    float halfH = std::max(0.f, view.height / 2 - margin);
    float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ax < 1e-4f && ay < 1e-4f) d = {0, 1}, ay = 1;  // straight behind: point down
    // Scales d until it meets the nearer side. In an 800 by 600 view at the origin with margin 56,
    // the point (1200, 700) gives d (800, 400) and t = min(344/800, 244/400) = 0.43, so the marker
    // sits at (744, 472).
    float t = std::min(ax > 1e-4f ? halfW / ax : 1e9f, ay > 1e-4f ? halfH / ay : 1e9f);
    out.shown = true;
    out.at = centre + d * t;
    // 0 points right and 90 down, since y grows downward here.
    out.degrees = std::atan2(d.y, d.x) * 180.f / kPi;
    return out;
}

EdgeMarkers::EdgeMarkers(ui::GComponent* layer) : layer_(layer) {}

ui::GObject* EdgeMarkers::MarkerAt(size_t index) {
    while (markers_.size() <= index) {
        ui::GObject* made = ui::UIPackage::CreateObject("TuoLuo", "EdgeMarker");
        if (!made) return nullptr;
        // Touches pass through to what lies beneath.
        made->SetTouchable(false);
        layer_->AddChild(made);
        markers_.emplace_back(made);
    }
    return markers_[index].get();
}

void EdgeMarkers::Update(const std::vector<eng::Obj>& enemies, bool shown) {
    shown_ = 0;
    ui::Stage* stage = ui::Stage::current();
    eng::Camera* camera = stage ? stage->engine().renderer().mainCamera() : nullptr;
    if (layer_ && shown && camera) {
        eng::Platform& platform = stage->engine().platform();
        auto pw = static_cast<float>(platform.DrawableWidth());
        auto ph = static_cast<float>(platform.DrawableHeight());
        ui::GRoot* root = ui::GRoot::inst();
        float scale = root->contentScaleFactor();
        ui::Insets safe = root->safeInsets();
        ViewRect view{safe.left, safe.top, root->width() - safe.left - safe.right,
                      root->height() - safe.top - safe.bottom};
        for (const eng::Obj& enemy : enemies) {
            if (!enemy || !enemy->activeInHierarchy()) continue;
            auto* move = enemy->GetComponent<MoveEnemy>();
            if (!move || move->exitWay() != MoveEnemy::ExitWay::InPlay) continue;
            eng::Vec3 p = camera->WorldToScreenPoint(enemy->transform().position(), pw, ph);
            // Screen y counts up from the bottom and UI y down from the top: with ph 1920 and
            // scale 2, y 1720 becomes 100.
            EdgePlacement place =
                PlaceEdgeMarker({p.x / scale, (ph - p.y) / scale}, p.z < 0, view, kMargin);
            if (!place.shown) continue;
            ui::GObject* marker = MarkerAt(static_cast<size_t>(shown_));
            if (!marker) break;
            ++shown_;
            // The pivot is the circle's centre, so the tip turns round it.
            eng::Vec2 pivot{marker->width() * 0.375f, marker->height() * 0.5f};
            marker->SetXY(place.at.x - pivot.x, place.at.y - pivot.y);
            marker->SetRotation(place.degrees);
            marker->SetVisible(true);
        }
    }
    // Also hides the whole pool when shown is false or there is no camera.
    for (size_t i = static_cast<size_t>(shown_); i < markers_.size(); ++i)
        if (markers_[i]) markers_[i]->SetVisible(false);
}

}  // namespace game
