// GComponent: an object with children, controllers and transitions, usually built from a
// package component item.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/controller.h"
#include "uikit/object.h"
#include "uikit/transition.h"

namespace ui {

class GComponent : public GObject {
public:
    GComponent();
    ~GComponent() override;

    // Adds (or moves) a child to the top among children of its sorting order.
    GObject* AddChild(GObject* child);
    GObject* AddChildAt(GObject* child, int index);
    // dispose false: the child is kept (by the Stage) and can be added again.
    void RemoveChild(GObject* child, bool dispose = false);
    void RemoveChildAt(int index, bool dispose = false);
    void RemoveChildren(bool dispose = false);
    // A direct child by name (the first if several), nullptr when absent.
    GObject* GetChild(std::string_view name) const;
    // A descendant by dotted path: "name_panel.btn_sure".
    GObject* GetChildByPath(std::string_view path) const;
    GObject* GetChildAt(int index) const;
    int GetChildIndex(const GObject* child) const;  // -1 when not a child
    void SetChildIndex(GObject* child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // A fresh list of the children in drawing order.
    std::vector<GObject*> GetChildren() const;
    bool IsAncestorOf(const GObject* obj) const;

    Controller* GetController(std::string_view name) const;
    Controller* GetControllerAt(int index) const;
    int numControllers() const { return static_cast<int>(controllers_.size()); }
    Controller* AddController(std::string name, std::vector<std::string> pages);

    Transition* GetTransition(std::string_view name) const;
    Transition* GetTransitionAt(int index) const;
    int numTransitions() const { return static_cast<int>(transitions_.size()); }
    Transition* AddTransition(std::string name, std::vector<TransitionItem> items);

    // Catches the pointer over its whole rectangle, not only over its children.
    bool opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // Clips the children to the rectangle.
    bool clipChildren() const { return clip_; }
    void SetClipChildren(bool clip) { clip_ = clip; }

    // Runs once when the component has been built from its package item (children, controllers
    // and transitions exist). Override it in a class registered for a package item.
    virtual void OnConstruct() {}

    // How far in from each edge the screen's unsafe area (notch, rounded corners, home
    // indicator) reaches over this component. Children anchored to an edge keep their margin
    // from the safe edge; centred ones centre in the safe part; stretched ones still fill the
    // whole rectangle and pass the insets on to their own children.
    Insets safeInsets() const { return safeInsets_; }

    // A second arrangement for a rectangle wider than tall (a phone turned on its side, a
    // desktop window): its own design size and, for the children it names, their place, size
    // and anchor. The component takes it while its safe part is wider than tall and goes back
    // to the arrangement it was built with otherwise. Children it does not name keep theirs.
    struct ChildPlace {
        std::string name;
        Vec2 xy, size;
        AnchorX anchorX = AnchorX::Left;
        AnchorY anchorY = AnchorY::Top;
    };
    void SetLandscapeLayout(Vec2 designSize, std::vector<ChildPlace> places);
    bool hasLandscapeLayout() const { return layouts_ != nullptr; }
    bool inLandscapeLayout() const { return landscapeOn_; }
    // How far the arrangement in use moves a child from where it was built: positions written
    // for the built arrangement (a transition's keys) are shifted by it.
    Vec2 ArrangedShift(const GObject* child) const;

    // ---- used inside the toolkit ----
    // The root sets its own from the platform; every component hands its children their share.
    void SetSafeInsets(Insets insets);
    // The size the children's anchors are measured from.
    void SetDesignSize(Vec2 s) { designSize_ = s; }
    Vec2 designSize() const { return designSize_; }
    void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha) override;
    GObject* HitTest(Vec2 local) override;
    void Dispose() override;
    void ChildSortingOrderChanged(GObject* child);
    void ApplyAnchors();
    // The part of this component's insets that covers a child where its anchor has put it.
    Insets InsetsOver(const GObject* child) const;
    // A child's size changed: its share of the safe area may have too.
    void ChildResized(GObject* child);

protected:
    void OnSizeChanged(Vec2 oldSize) override;
    bool catchesPointer() const override { return opaque_; }
    void DrawChildren(detail::Painter& painter, const detail::Affine& toTarget, float alpha);
    GObject* HitTestChildren(Vec2 local);

    std::vector<std::shared_ptr<GObject>> children_;
    // Removes a child and hands its ownership to the caller.
    std::shared_ptr<GObject> TakeChild(GObject* child);

private:
    int InsertIndexFor(int sortingOrder, int wanted) const;
    // Places one child by its anchor and hands it its share of the safe area.
    void AnchorChild(GObject* child);
    void FollowShape();
    void UseLayout(bool landscape);
    struct Layout {
        Vec2 designSize;
        std::vector<ChildPlace> places;
    };
    // Portrait (as built) and landscape, only for components that have both.
    std::unique_ptr<std::array<Layout, 2>> layouts_;
    bool landscapeOn_ = false;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    Vec2 designSize_;
    Insets safeInsets_;
    bool opaque_ = false;
    bool clip_ = false;
    friend class GObject;
};

}  // namespace ui
