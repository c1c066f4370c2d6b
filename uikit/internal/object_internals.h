// What the toolkit's own files do to a GObject beyond its public calls: controller gates, the
// anchor's shift and stretch, the matrices, parenting, drawing, hit tests and disposal. Game
// code uses GObject's public calls only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "uikit/object.h"

namespace ui::detail {

struct ObjectInternals {
    static void AddGate(GObject& o, Controller* controller, std::vector<int> pages) {
        o.AddGate(controller, std::move(pages));
    }
    static void ClearGates(GObject& o) { o.gates_.clear(); }
    // The shift the anchor applies after a resize of the parent.
    static Vec2 anchorOffset(const GObject& o) { return o.anchorOffset_; }
    static void SetAnchorOffset(GObject& o, Vec2 offset) { o.anchorOffset_ = offset; }
    // The size change a stretching anchor has applied.
    static Vec2 stretchApplied(const GObject& o) { return o.stretchApplied_; }
    static void SetStretchApplied(GObject& o, Vec2 s) { o.stretchApplied_ = s; }
    static void SetResourceURL(GObject& o, std::string url) { o.resourceURL_ = std::move(url); }
    static Affine LocalMatrix(const GObject& o, bool withEffect = true) {
        return o.LocalMatrix(withEffect);
    }
    static Affine GlobalMatrix(const GObject& o) { return o.GlobalMatrix(); }
    static void SetParent(GObject& o, GComponent* parent) { o.parent_ = parent; }
    static void Draw(GObject& o, Painter& painter, const Affine& toTarget, float alpha) {
        o.Draw(painter, toTarget, alpha);
    }
    static GObject* HitTest(GObject& o, Vec2 local) { return o.HitTest(local); }
    static void MarkDisposed(GObject& o) { o.MarkDisposed(); }
};

}  // namespace ui::detail
