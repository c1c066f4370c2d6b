// GObject: the base of everything on a UI screen, and Ref<T>, the handle to keep one.
//
// Objects are made by the package (UIPackage::CreateObject) or by ui::New<T>() and live until
// Dispose() (of themselves or of an ancestor), or until the Stage goes. A parent owns its
// children; an object without a parent is kept by the Stage. Disposed objects are freed at the
// end of the frame, so disposing from inside a click or a transition callback is safe.
// Hold objects across frames in Ref<T> fields: a Ref reads as empty once its object is disposed.
// Raw pointers returned by lookups are for immediate use.
//
// Coordinates are design units, y down, relative to the parent's top-left corner.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/types.h"

namespace ui {

class GComponent;
class GButton;
class GTextField;
class GRichTextField;
class GTextInput;
class GLoader;
class GList;
class GProgressBar;
class GGraph;
class GImage;
class Window;
class Controller;
class Tweener;
class Stage;
namespace detail {
struct ObjectInternals;
}

enum class AnchorX : uint8_t { Left, Center, Right, Stretch };
enum class AnchorY : uint8_t { Top, Middle, Bottom, Stretch };

class GObject : public std::enable_shared_from_this<GObject> {
public:
    GObject();
    virtual ~GObject();
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Position of the top-left corner in the parent (before the anchor's shift).
    float x() const { return x_; }
    float y() const { return y_; }
    Vec2 xy() const { return {x_, y_}; }
    void SetXY(float x, float y);
    // z is accepted for familiarity and ignored: drawing order is the child order.
    void SetPosition(float x, float y, float z = 0) { SetXY(x, y); }

    float width() const { return width_; }
    float height() const { return height_; }
    Vec2 size() const { return {width_, height_}; }
    void SetSize(float width, float height);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    Vec2 scale() const { return {scaleX_, scaleY_}; }
    void SetScale(float sx, float sy);

    // Centre of scaling and rotation as fractions of the size.
    Vec2 pivot() const { return pivot_; }
    void SetPivot(float px, float py) { pivot_ = {px, py}; }
    float rotation() const { return rotation_; }  // degrees, clockwise
    void SetRotation(float degrees) { rotation_ = degrees; }
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);

    // The object's own flag; controller page gates can hide it as well (see finalVisible).
    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // Own flag, and every controller gate of the object open.
    bool finalVisible() const;
    bool touchable() const { return touchable_; }
    void SetTouchable(bool touchable) { touchable_ = touchable; }

    // Among siblings, higher orders draw later (on top); equal orders keep their child order.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    GComponent* parent() const { return parent_; }
    // Visible, and every ancestor visible, up to the root.
    bool onStage() const;
    bool isDisposed() const { return disposed_; }
    void RemoveFromParent();
    // Removes the object from the screen and frees it (and its children) at the end of the frame.
    virtual void Dispose();

    // Size of the root (the screen in design units).
    void MakeFullScreen();
    // Keeps this object's size changing with the target's: after a change of the target's
    // size by (dw, dh) this object's size changes by the same amount (per axis for Width/Height).
    void AddRelation(GObject* target, RelationType type);
    void RemoveRelation(GObject* target);
    // Centres the object in the safe part of its parent (or of the root when it has none).
    void Center();

    // Root coordinates (design units of the screen) from local ones and back.
    Vec2 LocalToGlobal(Vec2 local) const;
    Vec2 GlobalToLocal(Vec2 global) const;

    // Text of a text field, title of a button; empty for other objects.
    virtual std::string text() const { return {}; }
    virtual void SetText(std::string_view text) {}
    // URL of a loader, icon of a button; empty for other objects.
    virtual std::string icon() const { return {}; }
    virtual void SetIcon(std::string_view url) {}

    // The package item the object was built from ("ui://Pkg/Item"), or empty.
    const std::string& resourceURL() const { return resourceURL_; }

    GComponent* asCom();
    GButton* asButton();
    GTextField* asTextField();  // text, rich text and input fields
    GRichTextField* asRichTextField();
    GTextInput* asTextInput();
    GLoader* asLoader();
    GList* asList();
    GProgressBar* asProgress();
    GGraph* asGraph();
    GImage* asImage();
    Window* asWindow();

    // Runs when the pointer is released over the object after being pressed on it.
    EventListener onClick;

    // UI tweens with this object as target (killed silently when it is disposed).
    Tweener TweenMove(Vec2 to, float duration);
    Tweener TweenScale(Vec2 to, float duration);
    Tweener TweenFade(float to, float duration);

    // Where a resize of the parent moves and stretches the object.
    void SetAnchor(AnchorX ax, AnchorY ay) { anchorX_ = ax, anchorY_ = ay; }
    AnchorX anchorX() const { return anchorX_; }
    AnchorY anchorY() const { return anchorY_; }

protected:
    // Hooks for subclasses.
    virtual void OnSizeChanged(Vec2 oldSize) {}
    virtual void OnDisposed() {}
    // Whether the object's own rectangle catches the pointer.
    virtual bool catchesPointer() const { return true; }
    // Draws the object with `toTarget` mapping local coordinates to the painter's target.
    virtual void Draw(detail::Painter& painter, const detail::Affine& toTarget, float alpha);
    // The deepest object that catches the pointer at `local` (local coordinates), or nullptr.
    virtual GObject* HitTest(Vec2 local);
    bool ContainsLocal(Vec2 local) const {
        return local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_;
    }
    // Extra scale about the centre (a pressed button).
    void SetEffectScale(float s) { effectScale_ = s; }

private:
    // The toolkit's own files reach the rest through detail::ObjectInternals
    // (uikit/internal/object_internals.h).
    friend struct detail::ObjectInternals;
    struct Gate {
        Controller* controller;
        std::vector<int> pages;
    };
    void AddGate(Controller* controller, std::vector<int> pages);
    // Local -> parent coordinates; withEffect false leaves out the pressed-button scale
    // (hit tests use the resting rectangle).
    detail::Affine LocalMatrix(bool withEffect = true) const;
    // Local -> root coordinates.
    detail::Affine GlobalMatrix() const;
    // Marks disposed without freeing (the Stage frees at the end of the frame).
    void MarkDisposed();
    struct Relation {
        std::weak_ptr<GObject> target;
        RelationType type;
        Vec2 lastTargetSize;
    };
    void TargetResized(GObject* target);
    std::string name_;
    std::string resourceURL_;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 pivot_;
    float rotation_ = 0;
    float alpha_ = 1;
    float effectScale_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    int sortingOrder_ = 0;
    GComponent* parent_ = nullptr;
    AnchorX anchorX_ = AnchorX::Left;
    AnchorY anchorY_ = AnchorY::Top;
    Vec2 anchorOffset_;
    Vec2 stretchApplied_;
    std::vector<Gate> gates_;
    std::vector<Relation> relations_;
    std::vector<std::weak_ptr<GObject>> dependents_;  // objects with a relation to this one
};

namespace detail {
// Hands a freshly made object to the current Stage (which keeps it until it has a parent).
void Adopt(std::shared_ptr<GObject> object);
}  // namespace detail

// Makes an object of type T (a GObject subclass, e.g. your Window) kept by the current Stage.
template <class T, class... Args>
T* New(Args&&... args) {
    auto sp = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = sp.get();
    detail::Adopt(std::move(sp));
    return raw;
}

// Handle to a UI object: empty by default and again once the object is disposed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr_(p) {  // NOLINT: implicit from a live object pointer (or nullptr)
        if (p) weak_ = static_cast<const GObject*>(p)->weak_from_this();
    }
    T* get() const {
        auto sp = weak_.lock();
        return sp && !sp->isDisposed() ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    void Reset() { *this = Ref(); }

private:
    std::weak_ptr<const GObject> weak_;
    T* ptr_ = nullptr;
};

}  // namespace ui
