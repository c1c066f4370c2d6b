/*
 * Keeps an ordered list of owned children and lays out, draws and hit-tests them. The list is
 * sorted by sorting order, and list order is also drawing order, so hits are looked for from its
 * far end. Ownership travels as a shared pointer between a parent's list and the stage, so an
 * object leaves its old holder before a new one takes it. A change of size or safe insets first
 * picks the portrait or landscape layout, then anchors the children, which hands each child
 * component its own insets and so runs down the tree.
 */
#include "uikit/component.h"

#include <algorithm>

#include "engine/core/log.h"
#include "uikit/internal/object_internals.h"
#include "uikit/internal/painter.h"
#include "uikit/internal/stage_impl.h"

namespace ui {
namespace {

// Children are marked before their parent, and a component's transitions are stopped before
// anything below it is marked. Nothing is detached here, so the child indices stay valid during
// the walk.
void MarkTree(GObject* obj) {
    if (auto* com = obj->asCom()) {
        for (int i = 0; i < com->numTransitions(); ++i) com->GetTransitionAt(i)->Stop(false, false);
        for (int i = 0; i < com->numChildren(); ++i) MarkTree(com->GetChildAt(i));
    }
    detail::ObjectInternals::MarkDisposed(*obj);
}

}  // namespace

GComponent::GComponent() = default;
GComponent::~GComponent() {
    // Children go before the controllers their gates point at.
    children_.clear();
}

// Clamps the wanted index to the run of children with the same sorting order, which keeps the list
// sorted. With orders 0,0,5,5,9 and a new 5, lo is 2 and hi is 4, so wanted 0 gives 2 and wanted 9
// gives 4. With a new 7 both are 4. The child being placed must not be in the list at this point.
int GComponent::InsertIndexFor(int order, int wanted) const {
    int lo = 0, hi = 0, n = numChildren();
    while (lo < n && children_[static_cast<size_t>(lo)]->sortingOrder() < order) ++lo;
    hi = lo;
    while (hi < n && children_[static_cast<size_t>(hi)]->sortingOrder() == order) ++hi;
    return std::clamp(wanted, lo, hi);
}

// Hands ownership to the caller: the pointer is moved out before the erase, so the child outlives
// its slot. Its gates are cleared because they point at controllers of the component it leaves.
// Returns null if the child is not in this list.
std::shared_ptr<GObject> GComponent::TakeChild(GObject* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() != child) continue;
        std::shared_ptr<GObject> sp = std::move(children_[i]);
        children_.erase(children_.begin() + static_cast<long>(i));
        detail::ObjectInternals::SetParent(*child, nullptr);
        detail::ObjectInternals::ClearGates(*child);
        return sp;
    }
    return nullptr;
}

GObject* GComponent::AddChild(GObject* child) {
    return AddChildAt(child, numChildren());
}

// A child already here is only moved. The child comes back even when adding it was refused, so the
// result does not tell success; check parent() for that.
GObject* GComponent::AddChildAt(GObject* child, int index) {
    if (!child || child == this || child->isDisposed()) return child;
    if (child->parent() == this) {
        SetChildIndex(child, index);
        return child;
    }
    // Climbs from this component to the root. A loop would make objects own each other, and
    // recursive walks such as MarkTree would never end.
    for (GObject* p = this; p; p = p->parent())
        if (p == child) {
            eng::Log::Error("UI", "an object cannot be added inside itself");
            return child;
        }
    // An object has one holder: its parent, or the stage while it has none. Taking it from there
    // gives the pointer that this list will own.
    std::shared_ptr<GObject> sp;
    if (child->parent())
        sp = child->parent()->TakeChild(child);
    else if (auto* s = detail::CurrentStageOrNull())
        sp = s->Release(child);
    if (!sp) {
        eng::Log::Error("UI", "AddChild: the object was not made with ui::New or a package");
        return child;
    }
    int at = InsertIndexFor(child->sortingOrder(), index);
    children_.insert(children_.begin() + at, std::move(sp));
    detail::ObjectInternals::SetParent(*child, this);
    AnchorChild(child);
    return child;
}

// Without dispose the stage becomes the holder, so the object can be added again later through
// AddChildAt. With no stage the pointer is dropped here.
void GComponent::RemoveChild(GObject* child, bool dispose) {
    if (!child || child->parent() != this) return;
    if (dispose) {
        child->Dispose();
        return;
    }
    auto sp = TakeChild(child);
    if (auto* s = detail::CurrentStageOrNull(); s && sp) s->Keep(std::move(sp));
}

void GComponent::RemoveChildAt(int index, bool dispose) {
    RemoveChild(GetChildAt(index), dispose);
}

// Works on the copy from GetChildren, since each removal changes children_.
void GComponent::RemoveChildren(bool dispose) {
    for (GObject* c : GetChildren()) RemoveChild(c, dispose);
}

GObject* GComponent::GetChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// Each dot steps into the child named before it: "a.b" finds b inside a. The result is null if a
// name is missing or a step before the last is not a component.
GObject* GComponent::GetChildByPath(std::string_view path) const {
    const GComponent* com = this;
    GObject* obj = nullptr;
    while (true) {
        size_t dot = path.find('.');
        obj = com->GetChild(path.substr(0, dot));
        if (!obj || dot == std::string_view::npos) return obj;
        com = obj->asCom();
        if (!com) return nullptr;
        path = path.substr(dot + 1);
    }
}

GObject* GComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GComponent::GetChildIndex(const GObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// The index counts positions after the child has been taken out: moving A to 1 in A,B,C of equal
// order gives B,A,C. Parent, gates and anchors stay as they are.
void GComponent::SetChildIndex(GObject* child, int index) {
    int cur = GetChildIndex(child);
    if (cur < 0) return;
    auto sp = std::move(children_[static_cast<size_t>(cur)]);
    children_.erase(children_.begin() + cur);
    int at = InsertIndexFor(child->sortingOrder(), index);
    children_.insert(children_.begin() + at, std::move(sp));
}

// The index passed is past the end, so the clamp puts the child last, thus on top, among those
// sharing its new order.
void GComponent::ChildSortingOrderChanged(GObject* child) {
    SetChildIndex(child, numChildren());
}

std::vector<GObject*> GComponent::GetChildren() const {
    std::vector<GObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

// The walk starts at the parent, so an object is not its own ancestor, and null gives false.
bool GComponent::IsAncestorOf(const GObject* obj) const {
    for (const GObject* p = obj ? obj->parent() : nullptr; p; p = p->parent())
        if (p == this) return true;
    return false;
}

Controller* GComponent::GetController(std::string_view name) const {
    for (auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* GComponent::GetControllerAt(int index) const {
    if (index < 0 || index >= numControllers()) return nullptr;
    return controllers_[static_cast<size_t>(index)].get();
}

// Held by unique_ptr, so returned pointers stay valid when the vector grows. Names are not checked
// for duplicates; GetController finds the first.
Controller* GComponent::AddController(std::string name, std::vector<std::string> pages) {
    controllers_.push_back(std::make_unique<Controller>(this, std::move(name), std::move(pages)));
    return controllers_.back().get();
}

Transition* GComponent::GetTransition(std::string_view name) const {
    for (auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

Transition* GComponent::GetTransitionAt(int index) const {
    if (index < 0 || index >= numTransitions()) return nullptr;
    return transitions_[static_cast<size_t>(index)].get();
}

Transition* GComponent::AddTransition(std::string name, std::vector<TransitionItem> items) {
    transitions_.push_back(std::make_unique<Transition>(this, std::move(name), std::move(items)));
    return transitions_.back().get();
}

void GComponent::Dispose() {
    if (isDisposed()) return;
    MarkTree(this);
    // Marked (with the whole subtree); now leave the parent and wait for the end of the frame.
    auto* s = detail::CurrentStageOrNull();
    // Holds the object alive while it is detached. With no stage to bury it, this may be the last
    // owner, so members must not be touched once it goes.
    std::shared_ptr<GObject> sp;
    if (parent())
        sp = parent()->TakeChild(this);
    else if (s)
        sp = s->Release(this);
    if (s && sp) s->Bury(std::move(sp));
}

// The layout goes first because it sets the design size and clears the stretch that anchoring then
// works from.
void GComponent::OnSizeChanged(Vec2) {
    FollowShape();
    ApplyAnchors();
}

void GComponent::FollowShape() {
    if (!layouts_) return;
    // The safe part decides, as it decides whether the root fits the design turned.
    const Insets& in = safeInsets_;
    // A square counts as portrait. At 1000 by 900 with 60 inset on both left and right, 880 is not
    // above 900, so portrait stays.
    bool landscape = width() - in.left - in.right > height() - in.top - in.bottom;
    if (landscape != landscapeOn_) UseLayout(landscape);
}

void GComponent::SetLandscapeLayout(Vec2 designSize, std::vector<ChildPlace> places) {
    // Back to portrait first, so that the places read below are the portrait ones.
    if (landscapeOn_) UseLayout(false);
    // Both lists name the same children in the same order.
    Layout portrait{designSize_, {}}, land{designSize, {}};
    for (ChildPlace& p : places) {
        GObject* c = GetChild(p.name);
        if (!c) continue;
        // Stored sizes leave out the stretch: a child 300 wide with 100 of stretch is kept as 200.
        Vec2 stretched = detail::ObjectInternals::stretchApplied(*c);
        portrait.places.push_back({p.name, c->xy(),
                                   Vec2{c->width() - stretched.x, c->height() - stretched.y},
                                   c->anchorX(), c->anchorY()});
        land.places.push_back(std::move(p));
    }
    layouts_ = std::make_unique<std::array<Layout, 2>>(
        std::array<Layout, 2>{std::move(portrait), std::move(land)});
    FollowShape();
    ApplyAnchors();
}

void GComponent::UseLayout(bool landscape) {
    // Must be read before landscapeOn_ changes. A child placed at y 20 but now at 50 goes to 35 if
    // its new place is 5. Callers run ApplyAnchors afterwards to bring offsets and stretch up to
    // date.
    const Layout& was = (*layouts_)[landscapeOn_ ? 1 : 0];
    landscapeOn_ = landscape;
    const Layout& l = (*layouts_)[landscape ? 1 : 0];
    designSize_ = l.designSize;
    for (size_t i = 0; i < l.places.size(); ++i) {
        const ChildPlace& p = l.places[i];
        GObject* c = GetChild(p.name);
        if (!c) continue;
        // A child slid away from its place (by a transition) stays as far from the new one.
        Vec2 moved = c->xy() - was.places[i].xy;
        // Sizes are design sizes; the anchors stretch them again for this rectangle.
        detail::ObjectInternals::SetStretchApplied(*c, {0, 0});
        c->SetXY(p.xy.x + moved.x, p.xy.y + moved.y);
        c->SetSize(p.size.x, p.size.y);
        c->SetAnchor(p.anchorX, p.anchorY);
    }
}

// How far the landscape layout moves a child from its portrait place; zero in portrait or for a
// child without a stored place.
Vec2 GComponent::ArrangedShift(const GObject* child) const {
    if (!layouts_ || !landscapeOn_ || !child) return {};
    const Layout& portrait = (*layouts_)[0];
    const Layout& land = (*layouts_)[1];
    for (size_t i = 0; i < land.places.size(); ++i)
        if (land.places[i].name == child->name()) return land.places[i].xy - portrait.places[i].xy;
    return {};
}

void GComponent::SetSafeInsets(Insets insets) {
    // Equal insets end the walk down the tree here, so unchanged branches are not laid out again.
    if (insets == safeInsets_) return;
    safeInsets_ = insets;
    FollowShape();
    ApplyAnchors();
}

void GComponent::ApplyAnchors() {
    for (auto& c : children_) AnchorChild(c.get());
}

void GComponent::AnchorChild(GObject* c) {
    // Only a component laid out at a design size has anchors to follow; others (a window
    // around its content, the root) just pass the safe area on.
    bool designed = designSize_.x > 0 || designSize_.y > 0;
    if (designed) {
        float dw = width() - designSize_.x, dh = height() - designSize_.y;
        const Insets& in = safeInsets_;
        Vec2 off;
        Vec2 stretch;
        switch (c->anchorX()) {
            case AnchorX::Left:
                off.x = in.left;
                break;
            case AnchorX::Center:
                // Centres in the safe part. With design width 400, width 500 and left inset 40,
                // the shift is (100 + 40) / 2 = 70, moving the middle from 200 to 270.
                off.x = (dw + in.left - in.right) * 0.5f;
                break;
            case AnchorX::Right:
                off.x = dw - in.right;
                break;
            case AnchorX::Stretch:
                // Stretch ignores the insets and leaves the offset at zero; the child receives the
                // insets whole through InsetsOver.
                stretch.x = dw;
                break;
        }
        switch (c->anchorY()) {
            case AnchorY::Top:
                off.y = in.top;
                break;
            case AnchorY::Middle:
                off.y = (dh + in.top - in.bottom) * 0.5f;
                break;
            case AnchorY::Bottom:
                off.y = dh - in.bottom;
                break;
            case AnchorY::Stretch:
                stretch.y = dh;
                break;
        }
        detail::ObjectInternals::SetAnchorOffset(*c, off);
        Vec2 was = detail::ObjectInternals::stretchApplied(*c);
        if (!(was == stretch)) {
            detail::ObjectInternals::SetStretchApplied(*c, stretch);
            // Swaps the old stretch for the new, keeping size changes made in between: 300 wide
            // with stretch going from 100 to 50 becomes 250.
            c->SetSize(c->width() - was.x + stretch.x, c->height() - was.y + stretch.y);
        }
    }
    if (GComponent* com = c->asCom()) com->SetSafeInsets(InsetsOver(c));
}

// Measures how far each unsafe edge reaches into the child, from 0 to the child's size. With a top
// inset of 50, a child at y 20 gets 30 and one at y 80 gets 0. It reads the anchor offset, so
// AnchorChild sets that first.
Insets GComponent::InsetsOver(const GObject* c) const {
    const Insets& in = safeInsets_;
    bool designed = designSize_.x > 0 || designSize_.y > 0;
    Vec2 o = c->xy() + detail::ObjectInternals::anchorOffset(*c);
    float w = c->width(), h = c->height();
    auto part = [](float reach, float size) { return std::clamp(reach, 0.0f, size); };
    Insets out;
    // A stretched child spans the parent edge to edge, wherever a transition has slid it.
    if (designed && c->anchorX() == AnchorX::Stretch) {
        out.left = in.left, out.right = in.right;
    } else {
        out.left = part(in.left - o.x, w);
        out.right = part(o.x + w - (width() - in.right), w);
    }
    if (designed && c->anchorY() == AnchorY::Stretch) {
        out.top = in.top, out.bottom = in.bottom;
    } else {
        out.top = part(in.top - o.y, h);
        out.bottom = part(o.y + h - (height() - in.bottom), h);
    }
    return out;
}

// Offsets do not depend on the child's own size, but its overlap with the unsafe edges does, so
// only the insets are worked out again.
void GComponent::ChildResized(GObject* child) {
    if (GComponent* com = child->asCom()) com->SetSafeInsets(InsetsOver(child));
}

void GComponent::Draw(detail::Painter& painter, const detail::Affine& m, float alpha) {
    if (clip_) painter.PushClip(m, {0, 0}, size());
    DrawChildren(painter, m, alpha);
    if (clip_) painter.PopClip();
}

void GComponent::DrawChildren(detail::Painter& painter, const detail::Affine& m, float alpha) {
    for (auto& c : children_) {
        if (!c->finalVisible()) continue;
        float a = alpha * c->alpha();
        // Alpha multiplies down the tree, so a nearly invisible child is skipped with its whole
        // subtree.
        if (a <= 0.001f) continue;
        detail::ObjectInternals::Draw(*c, painter, m * detail::ObjectInternals::LocalMatrix(*c), a);
    }
}

// With clipping, a point outside the rectangle hits nothing; without it, children that stick out
// can still be hit. The component itself answers only after its children.
GObject* GComponent::HitTest(Vec2 local) {
    if (clip_ && !ContainsLocal(local)) return nullptr;
    if (GObject* hit = HitTestChildren(local)) return hit;
    return catchesPointer() && ContainsLocal(local) ? this : nullptr;
}

GObject* GComponent::HitTestChildren(Vec2 local) {
    for (size_t i = children_.size(); i-- > 0;) {
        GObject* c = children_[i].get();
        if (!c->finalVisible() || !c->touchable()) continue;
        detail::Affine inv;
        // The point is taken into the child's own space. A matrix with no inverse, as with zero
        // scale, has no such point, so the child is passed over.
        if (!detail::ObjectInternals::LocalMatrix(*c, false).Invert(&inv)) continue;
        if (GObject* hit = detail::ObjectInternals::HitTest(*c, inv.Apply(local))) return hit;
    }
    return nullptr;
}

}  // namespace ui
