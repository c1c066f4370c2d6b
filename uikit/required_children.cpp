/*
 * Searches component trees by name and collects what a view lacks. Each typed lookup of
 * RequiredChildren goes through Find(), which searches with FindDescendant, tests the kind and
 * records a failure instead of stopping. A view can therefore make all its lookups first and then
 * check complete() or log Report() once.
 */
#include "uikit/required_children.h"

#include <deque>

#include "uikit/button.h"
#include "uikit/loader.h"
#include "uikit/text_field.h"

namespace ui {

// The queue holds components whose direct children are still to be checked, so a shallower match
// is met first. The root's own name is not tested. A button can itself be found, through its
// parent's GetChild, but is not queued, so its inner parts stay out of reach.
GObject* FindDescendant(GComponent* root, std::string_view name) {
    if (!root) return nullptr;
    std::deque<GComponent*> open{root};
    while (!open.empty()) {
        GComponent* c = open.front();
        open.pop_front();
        if (GObject* hit = c->GetChild(name)) return hit;
        for (GObject* child : c->GetChildren())
            if (GComponent* sub = child->asCom(); sub && !child->asButton()) open.push_back(sub);
    }
    return nullptr;
}

// Tests a child before what lies below it. A child that is not shown is skipped with its whole
// subtree. Unlike FindDescendant, this one does look inside buttons.
GObject* FindShownDescendant(GComponent* root, std::string_view name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->numChildren(); ++i) {
        GObject* child = root->GetChildAt(i);
        if (!child->finalVisible()) continue;
        if (child->name() == name) return child;
        if (GComponent* sub = child->asCom())
            if (GObject* found = FindShownDescendant(sub, name)) return found;
    }
    return nullptr;
}

RequiredChildren::RequiredChildren(GComponent* root, std::string view)
    : root_(root), view_(std::move(view)) {}

// Only the first object of that name is tested: if it is of the wrong kind, the search does not go
// on to a deeper namesake. A null `under` is recorded as a missing parent, so lookups can be
// chained without checking each result. A wrong kind below "bar" reads "bar/title (a text field,
// found another kind)".
GObject* RequiredChildren::Find(GComponent* under, std::string_view name, const char* kind,
                                bool found(GObject*)) {
    GObject* o = FindDescendant(under, name);
    if (o && found(o)) return o;
    std::string path =
        under && under != root_ ? under->name() + "/" + std::string(name) : std::string(name);
    const char* why = !under ? ", below a missing parent" : o ? ", found another kind" : "";
    missing_.push_back(path + " (" + kind + why + ")");
    return nullptr;
}

GObject* RequiredChildren::Object(GComponent* under, std::string_view name) {
    return Find(under, name, "any object", [](GObject*) { return true; });
}

GComponent* RequiredChildren::Com(GComponent* under, std::string_view name) {
    GObject* o = Find(under, name, "a component", [](GObject* x) { return x->asCom() != nullptr; });
    return o ? o->asCom() : nullptr;
}

GButton* RequiredChildren::Button(GComponent* under, std::string_view name) {
    GObject* o = Find(under, name, "a button", [](GObject* x) { return x->asButton() != nullptr; });
    return o ? o->asButton() : nullptr;
}

GTextField* RequiredChildren::Text(GComponent* under, std::string_view name) {
    GObject* o =
        Find(under, name, "a text field", [](GObject* x) { return x->asTextField() != nullptr; });
    return o ? o->asTextField() : nullptr;
}

GLoader* RequiredChildren::Loader(GComponent* under, std::string_view name) {
    GObject* o = Find(under, name, "a loader", [](GObject* x) { return x->asLoader() != nullptr; });
    return o ? o->asLoader() : nullptr;
}

std::string RequiredChildren::Report() const {
    if (missing_.empty()) return {};
    std::string line = "\"" + view_ + "\" lacks required ";
    line += missing_.size() == 1 ? "child " : "children ";
    for (size_t i = 0; i < missing_.size(); ++i) line += (i ? ", " : "") + missing_[i];
    return line;
}

}  // namespace ui
