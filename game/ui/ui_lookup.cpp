/*
 * Searches a component tree level by level for a name and narrows the hit to the wanted kind. A
 * name found nowhere is logged as an error, while a null root or a hit of another kind gives
 * nullptr without a log line.
 */
#include "game/ui/ui_lookup.h"

#include <deque>

#include "engine/core/log.h"
#include "uikit/button.h"
#include "uikit/loader.h"
#include "uikit/text_field.h"

namespace game {

ui::GObject* FindChild(ui::GComponent* com, std::string_view name) {
    if (!com) return nullptr;
    // Breadth first, so a direct child wins over a deeper namesake.
    std::deque<ui::GComponent*> open{com};
    while (!open.empty()) {
        ui::GComponent* c = open.front();
        open.pop_front();
        // A button itself is found here through its parent; only what lies inside it stays out of
        // reach, unless the search starts at that button.
        if (ui::GObject* hit = c->GetChild(name)) return hit;
        for (ui::GObject* child : c->GetChildren()) {
            // A button's own children (title, icon) are not the screen's.
            if (ui::GComponent* sub = child->asCom(); sub && !child->asButton())
                open.push_back(sub);
        }
    }
    eng::Log::Error("UI", eng::Str("no child \"", name, "\" under \"", com->name(), "\""));
    return nullptr;
}

ui::GComponent* FindCom(ui::GComponent* com, std::string_view name) {
    ui::GObject* o = FindChild(com, name);
    return o ? o->asCom() : nullptr;
}

ui::GButton* FindButton(ui::GComponent* com, std::string_view name) {
    ui::GObject* o = FindChild(com, name);
    return o ? o->asButton() : nullptr;
}

ui::GTextField* FindText(ui::GComponent* com, std::string_view name) {
    ui::GObject* o = FindChild(com, name);
    return o ? o->asTextField() : nullptr;
}

ui::GLoader* FindLoader(ui::GComponent* com, std::string_view name) {
    ui::GObject* o = FindChild(com, name);
    return o ? o->asLoader() : nullptr;
}

}  // namespace game
