/*
 * Looks up package children by name and reports the absent ones. The typed finders cast what
 * FindChild returns, so a null parent, a missing name and a child of another kind all come back as
 * nullptr.
 */
#include "game/ui/ui_lookup.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "uikit/button.h"
#include "uikit/loader.h"
#include "uikit/required_children.h"
#include "uikit/text_field.h"

namespace game {

ui::GObject* FindChild(ui::GComponent* com, std::string_view name) {
    // Silent on purpose of chaining: in a nested lookup the missing parent has been logged
    // already, and its children add no further lines.
    if (!com) return nullptr;
    if (ui::GObject* hit = ui::FindDescendant(com, name)) return hit;
    eng::Log::Error("UI", eng::Str("no child \"", name, "\" under \"", com->name(), "\""));
    return nullptr;
}

bool RequireAll(const ui::RequiredChildren& need, eng::Engine& engine) {
    if (need.complete()) return true;
    eng::Log::Error("UI", "UI/TuoLuo: " + need.Report() + "; cannot go on");
    // This only asks for the end; control comes back, so the caller has to heed the false and stop
    // using the children.
    engine.RequestQuit(1);
    return false;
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
