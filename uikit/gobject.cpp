/*
 * Base behaviour of a UI object: place, size, visibility, lifetime and the map from its own
 * coordinates to the root's. A size change runs outward from SetSize: the object's own hook, then
 * related objects through TargetResized, which may call SetSize in turn, then the parent.
 * Relations are weak pointers at both ends, so they keep nothing alive. Disposal marks the object
 * and kills its tweens, then takes it from its parent or the stage and hands ownership to the
 * stage.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "uikit/button.h"
#include "uikit/component.h"
#include "uikit/graph.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/list.h"
#include "uikit/loader.h"
#include "uikit/progress_bar.h"
#include "uikit/root.h"
#include "uikit/text_input.h"
#include "uikit/tween.h"
#include "uikit/window.h"

namespace ui {

namespace detail {
size_t& LiveObjects() {
    static size_t n = 0;
    return n;
}
void Adopt(std::shared_ptr<GObject> object) {
    CurrentStage().Keep(std::move(object));
}
}  // namespace detail

GObject::GObject() {
    ++detail::LiveObjects();
}
GObject::~GObject() {
    --detail::LiveObjects();
}

void GObject::SetXY(float x, float y) {
    x_ = x;
    y_ = y;
}

void GObject::SetSize(float width, float height) {
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    if (width == width_ && height == height_) return;
    Vec2 old{width_, height_};
    width_ = width;
    height_ = height;
    OnSizeChanged(old);
    // Works on a copy, since a dependent's reaction may change dependents_; the locked pointer
    // keeps the dependent alive during its call.
    auto deps = dependents_;
    for (auto& w : deps)
        if (auto sp = w.lock()) sp->TargetResized(this);
    dependents_.erase(
        std::remove_if(dependents_.begin(), dependents_.end(), [](auto& w) { return w.expired(); }),
        dependents_.end());
    if (parent_) parent_->ChildResized(this);
}

void GObject::SetScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

void GObject::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

bool GObject::finalVisible() const {
    if (!visible_) return false;
    // The gates must agree: one whose pages lack the selected index hides the object, and so does
    // one with an empty page list. A gate without a controller is ignored.
    for (auto& g : gates_) {
        if (!g.controller) continue;
        int sel = g.controller->selectedIndex();
        if (std::find(g.pages.begin(), g.pages.end(), sel) == g.pages.end()) return false;
    }
    return true;
}

void GObject::AddGate(Controller* controller, std::vector<int> pages) {
    gates_.push_back({controller, std::move(pages)});
}

void GObject::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (parent_) parent_->ChildSortingOrderChanged(this);
}

bool GObject::onStage() const {
    const GObject* o = this;
    auto* s = detail::CurrentStageOrNull();
    while (o) {
        if (!o->finalVisible()) return false;
        if (s && o == s->root.get()) return true;
        o = o->parent_;
    }
    return false;
}

void GObject::RemoveFromParent() {
    if (parent_) parent_->RemoveChild(this, false);
}

void GObject::MarkDisposed() {
    if (disposed_) return;
    disposed_ = true;
    if (auto* s = detail::CurrentStageOrNull()) s->tweens.KillTarget(this, false);
    OnDisposed();
}

void GObject::Dispose() {
    if (disposed_) return;
    // Marked before it leaves its owner, so a nested Dispose returns at once; sp then keeps the
    // object alive while ownership moves.
    MarkDisposed();
    auto* s = detail::CurrentStageOrNull();
    std::shared_ptr<GObject> sp;
    if (parent_)
        sp = parent_->TakeChild(this);
    else if (s)
        sp = s->Release(this);
    if (s && sp) s->Bury(std::move(sp));
}

void GObject::MakeFullScreen() {
    if (auto* s = detail::CurrentStageOrNull()) SetSize(s->root->width(), s->root->height());
}

void GObject::AddRelation(GObject* target, RelationType type) {
    if (!target || target == this) return;
    // A new relation replaces the old one to the same target. The stored size is the base for the
    // first difference, and weak_from_this needs both objects to be owned by a shared_ptr already.
    RemoveRelation(target);
    relations_.push_back({target->weak_from_this(), type, target->size()});
    target->dependents_.push_back(weak_from_this());
}

void GObject::RemoveRelation(GObject* target) {
    relations_.erase(
        std::remove_if(relations_.begin(), relations_.end(),
                       [&](const Relation& r) { return r.target.lock().get() == target; }),
        relations_.end());
}

// Adds the target's change in size, not its ratio: with Size, a target going from 1080 to 1200
// wide takes a width of 500 to 620. lastTargetSize is updated before SetSize, so a repeated call
// finds a difference of zero.
void GObject::TargetResized(GObject* target) {
    for (auto& r : relations_) {
        if (r.target.lock().get() != target) continue;
        Vec2 now = target->size();
        Vec2 d = now - r.lastTargetSize;
        r.lastTargetSize = now;
        float w = width_, h = height_;
        if (r.type != RelationType::Height) w += d.x;
        if (r.type != RelationType::Width) h += d.y;
        SetSize(w, h);
        return;
    }
}

void GObject::Center() {
    auto* s = detail::CurrentStageOrNull();
    const GComponent* p = parent_ ? parent_ : (s ? s->root.get() : nullptr);
    if (!p) return;
    // Centres in the safe part of the parent, or of the root when there is no parent: width 1000
    // with a left inset of 100 leaves 900, so a child 300 wide gets x = 100 + 300 = 400.
    Insets in = p->safeInsets();
    float w = p->width() - in.left - in.right, h = p->height() - in.top - in.bottom;
    SetXY(std::round(in.left + (w - width_) * 0.5f), std::round(in.top + (h - height_) * 0.5f));
}

detail::Affine GObject::LocalMatrix(bool withEffect) const {
    using detail::Affine;
    Affine m = Affine::Translate(x_ + anchorOffset_.x, y_ + anchorOffset_.y);
    float px = pivot_.x * width_, py = pivot_.y * height_;
    // The rightmost factor acts first, so scale and rotation work about the pivot. With width 100,
    // pivot 0.5 and scale 2, local x 0 becomes -50, then -100, then -50 before the position is
    // added.
    if (scaleX_ != 1 || scaleY_ != 1 || rotation_ != 0) {
        m = m * Affine::Translate(px, py);
        if (rotation_ != 0) m = m * Affine::Rotate(rotation_);
        m = m * Affine::Scale(scaleX_, scaleY_) * Affine::Translate(-px, -py);
    }
    // This scale works about the centre, whatever the pivot, and acts before the factors above.
    if (withEffect && effectScale_ != 1) {
        float cx = width_ * 0.5f, cy = height_ * 0.5f;
        m = m * Affine::Translate(cx, cy) * Affine::Scale(effectScale_, effectScale_) *
            Affine::Translate(-cx, -cy);
    }
    return m;
}

detail::Affine GObject::GlobalMatrix() const {
    detail::Affine m = LocalMatrix();
    auto* s = detail::CurrentStageOrNull();
    // Stops below the root, so the result is in the root's content units, without the root's own
    // matrix.
    for (const GObject* p = parent_; p && !(s && p == s->root.get()); p = p->parent_)
        m = p->LocalMatrix() * m;
    return m;
}

Vec2 GObject::LocalToGlobal(Vec2 local) const {
    return GlobalMatrix().Apply(local);
}

Vec2 GObject::GlobalToLocal(Vec2 global) const {
    detail::Affine inv;
    // A scale of 0 in the chain leaves no inverse; the result is then a default Vec2.
    if (!GlobalMatrix().Invert(&inv)) return {};
    return inv.Apply(global);
}

void GObject::Draw(detail::Painter&, const detail::Affine&, float) {}

GObject* GObject::HitTest(Vec2 local) {
    return catchesPointer() && ContainsLocal(local) ? this : nullptr;
}

// This and the casts below give nullptr when the object is of another type.
GComponent* GObject::asCom() {
    return dynamic_cast<GComponent*>(this);
}
GButton* GObject::asButton() {
    return dynamic_cast<GButton*>(this);
}
GTextField* GObject::asTextField() {
    return dynamic_cast<GTextField*>(this);
}
GRichTextField* GObject::asRichTextField() {
    return dynamic_cast<GRichTextField*>(this);
}
GTextInput* GObject::asTextInput() {
    return dynamic_cast<GTextInput*>(this);
}
GLoader* GObject::asLoader() {
    return dynamic_cast<GLoader*>(this);
}
GList* GObject::asList() {
    return dynamic_cast<GList*>(this);
}
GProgressBar* GObject::asProgress() {
    return dynamic_cast<GProgressBar*>(this);
}
GGraph* GObject::asGraph() {
    return dynamic_cast<GGraph*>(this);
}
GImage* GObject::asImage() {
    return dynamic_cast<GImage*>(this);
}
Window* GObject::asWindow() {
    return dynamic_cast<Window*>(this);
}

// The update holds a raw pointer, so SetTarget matters: MarkDisposed kills tweens by that target.
Tweener GObject::TweenMove(Vec2 to, float duration) {
    GObject* self = this;
    return GTween::To(xy(), to, duration).SetTarget(this).OnUpdate([self](const TweenValue& v) {
        self->SetXY(v.x, v.y);
    });
}

Tweener GObject::TweenScale(Vec2 to, float duration) {
    GObject* self = this;
    return GTween::To(scale(), to, duration).SetTarget(this).OnUpdate([self](const TweenValue& v) {
        self->SetScale(v.x, v.y);
    });
}

Tweener GObject::TweenFade(float to, float duration) {
    GObject* self = this;
    return GTween::To(alpha_, to, duration).SetTarget(this).OnUpdate([self](const TweenValue& v) {
        // A single float arrives in x; SetAlpha clamps it to 0..1.
        self->SetAlpha(v.x);
    });
}

}  // namespace ui
