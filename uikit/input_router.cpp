// Pointer and key routing: the top-most object that catches the pointer gets the press; a
// release over the pressed object clicks it; a press that moves inside a list drags it.
#include <cmath>

#include "uikit/button.h"
#include "uikit/internal/stage_impl.h"
#include "uikit/list.h"
#include "uikit/root.h"
#include "uikit/text_input.h"

namespace ui {
namespace {

// Measured in root units, after the content scale is divided out: at a scale of 2, a press must
// travel more than 32 pixels.
constexpr float kDragThreshold = 16;  // design units a press may wander before it drags

// The walk starts at obj itself, so pressing the list directly counts too. With nested lists the
// innermost one wins.
GList* ListAround(GObject* obj) {
    for (GObject* o = obj; o; o = o->parent())
        if (GList* l = o->asList()) return l;
    return nullptr;
}

}  // namespace

// The new focus is stored before the old input is told, so its listeners already see the new
// state. Platform text input is switched only between none and some: moving from one field to
// another leaves it on.
void Stage::Impl::SetFocus(GTextInput* input) {
    GTextInput* old = focus.get();
    if (old == input) return;
    focus = input;
    if (old) {
        old->FocusChanged();
        old->onFocusOut.Call();
    }
    if (input) input->FocusChanged();
    if ((old == nullptr) != (input == nullptr))
        engine.platform().SetTextInputActive(input != nullptr);
}

// Listeners may change the tree, so the ancestors, list and item are held as Refs before the first
// call and tested again before their own. The order is target, ancestors from the inside out, then
// the list.
void Stage::Impl::Click(GObject* target) {
    std::vector<Ref<GObject>> chain;
    for (GObject* o = target->parent(); o && o != root.get(); o = o->parent())
        chain.emplace_back(o);
    // The list item the click landed in, if any.
    Ref<GList> list;
    Ref<GObject> item;
    // The item is the list's direct child, not the object hit: for a list holding a row holding an
    // icon, a click on the icon reports the row.
    for (GObject* o = target; o && o->parent(); o = o->parent())
        if (GList* l = o->parent()->asList()) {
            list = l;
            item = o;
            break;
        }
    if (GButton* b = target->asButton())
        b->FireClick();
    else
        target->onClick.Call();
    for (auto& a : chain)
        if (a && !a->asButton()) a->onClick.Call();
    if (list && item) list->onClickItem.Call(item.get());
}

void Stage::Impl::RouteInput() {
    eng::Platform& platform = engine.platform();
    int pw = platform.DrawableWidth(), ph = platform.DrawableHeight();
    root->UpdateScreenSize(pw, ph, platform.safeAreaInsets());
    // Read after UpdateScreenSize, so events are converted with this frame's scale. Y is flipped
    // as well: with ph 960 and scale 0.5, an event at (100, 60) becomes (200, 1800).
    float scale = root->contentScaleFactor();
    auto toRoot = [&](const eng::InputEvent& e) {
        return Vec2{e.x / scale, (static_cast<float>(ph) - e.y) / scale};
    };

    for (const eng::InputEvent& e : engine.input().events()) {
        switch (e.type) {
            case eng::InputEventType::PointerDown:
                PointerDown(toRoot(e));
                break;
            case eng::InputEventType::PointerMove:
                PointerMove(toRoot(e));
                break;
            case eng::InputEventType::PointerUp:
                PointerUp(toRoot(e));
                break;
            case eng::InputEventType::KeyDown:
                // Focus is looked up for each event, as a press earlier in the same batch may have
                // moved it.
                if (GTextInput* in = focus.get()) in->HandleKey(e.text);
                break;
            case eng::InputEventType::Text:
                if (GTextInput* in = focus.get()) in->InsertText(e.text);
                break;
            case eng::InputEventType::TextEditing:
                if (GTextInput* in = focus.get()) in->SetComposition(e.text);
                break;
            default:
                break;
        }
    }
}

void Stage::Impl::PointerDown(Vec2 p) {
    root->SetPointer(p);
    GObject* target = root->ObjectAt(p);
    pressed = target;
    root->SetTouchTarget(target);
    pressPos = lastPos = p;
    dragging = false;
    dragList = ListAround(target);
    if (GButton* b = target ? target->asButton() : nullptr) b->SetPressed(true);
    GTextInput* input = target ? target->asTextInput() : nullptr;
    // A press on anything but a text input passes nullptr here and so drops the focus.
    SetFocus(input);
}

void Stage::Impl::PointerMove(Vec2 p) {
    root->SetPointer(p);
    if (!pressed) return;
    if (!dragging && dragList && std::hypot(p.x - pressPos.x, p.y - pressPos.y) > kDragThreshold) {
        dragging = true;
        if (GButton* b = pressed->asButton()) b->SetPressed(false);
    }
    // Movement made before the threshold is not replayed. A press at y 100 moving to 110 and then
    // 120 starts dragging at 120 with a step of 10, so the list does not jump.
    if (dragging && dragList)
        dragList->DragBy(p - lastPos);
    else if (GButton* b = pressed->asButton()) {
        GObject* hit = root->ObjectAt(p);
        b->SetPressed(hit == b);
    }
    lastPos = p;
}

void Stage::Impl::PointerUp(Vec2 p) {
    root->SetPointer(p);
    GObject* target = pressed.get();
    bool wasDrag = dragging;
    // The press state is cleared before Click, so listeners find no press or drag in progress.
    pressed.Reset();
    dragList.Reset();
    dragging = false;
    if (!target) return;
    if (GButton* b = target->asButton()) b->SetPressed(false);
    if (wasDrag) return;
    GObject* hit = root->ObjectAt(p);
    bool over = hit == target || (target->asCom() && target->asCom()->IsAncestorOf(hit));
    if (over) Click(target);
}

}  // namespace ui
