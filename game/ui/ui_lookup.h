// Finding package children by name. The package may group children in sub-components, so a
// lookup searches below the component, direct children first.
#pragma once

#include <string_view>

#include "uikit/component.h"

namespace eng {
class Engine;
}
namespace ui {
class RequiredChildren;
}

namespace game {

ui::GObject* FindChild(ui::GComponent* com, std::string_view name);

// The same, as a component / button / text field / loader (nullptr when absent or of
// another kind).
ui::GComponent* FindCom(ui::GComponent* com, std::string_view name);
ui::GButton* FindButton(ui::GComponent* com, std::string_view name);
ui::GTextField* FindText(ui::GComponent* com, std::string_view name);
ui::GLoader* FindLoader(ui::GComponent* com, std::string_view name);

// Children the code cannot work without are looked up once, when their view is built, with a
// ui::RequiredChildren. This is true when all were found. Otherwise the package is broken: one
// error line names the view and every missing child, and the game stops with exit code 1.
bool RequireAll(const ui::RequiredChildren& need, eng::Engine& engine);

}  // namespace game
