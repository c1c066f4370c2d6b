// Children a view cannot work without, looked up once when it is built. Each lookup searches
// below the root breadth first (a direct child wins over a deeper namesake; a button's own
// title and icon are not searched) and wants a given kind; whatever is missing or of another
// kind is kept, so one report names every one of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uikit/component.h"

namespace ui {

// The first object named `name` below `root` (breadth first, not inside buttons), or nullptr.
GObject* FindDescendant(GComponent* root, std::string_view name);
// The first shown object named `name` below `root`, depth first, looking only into shown
// components (what a player can see and tap: test drivers and the page's queries), or nullptr.
GObject* FindShownDescendant(GComponent* root, std::string_view name);

class RequiredChildren {
public:
    // `view` names the view in the report (a package item's name).
    RequiredChildren(GComponent* root, std::string view);

    // Each looks below the root, or below `under`: a required child found earlier (when that
    // one is missing, so is this one).
    GObject* Object(std::string_view name) { return Object(root_, name); }
    GComponent* Com(std::string_view name) { return Com(root_, name); }
    GButton* Button(std::string_view name) { return Button(root_, name); }
    GTextField* Text(std::string_view name) { return Text(root_, name); }
    GLoader* Loader(std::string_view name) { return Loader(root_, name); }
    GObject* Object(GComponent* under, std::string_view name);
    GComponent* Com(GComponent* under, std::string_view name);
    GButton* Button(GComponent* under, std::string_view name);
    GTextField* Text(GComponent* under, std::string_view name);
    GLoader* Loader(GComponent* under, std::string_view name);

    bool complete() const { return missing_.empty(); }
    // "name (a kind)" for each child not found as asked, in the order asked; a child looked up
    // below another shows as "parent/name".
    const std::vector<std::string>& missing() const { return missing_; }
    // "" when complete, else one line naming the view and every missing child.
    std::string Report() const;

private:
    GObject* Find(GComponent* under, std::string_view name, const char* kind, bool found(GObject*));
    GComponent* root_;
    std::string view_;
    std::vector<std::string> missing_;
};

}  // namespace ui
