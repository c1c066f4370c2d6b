// Finding package children by name. The package may group children in sub-components, so a
// lookup searches below the component, direct children first.
#pragma once

#include <string_view>

#include "uikit/component.h"

namespace game {

ui::GObject* FindChild(ui::GComponent* com, std::string_view name);

// The same, as a component / button / text field / loader (nullptr when absent or of
// another kind).
ui::GComponent* FindCom(ui::GComponent* com, std::string_view name);
ui::GButton* FindButton(ui::GComponent* com, std::string_view name);
ui::GTextField* FindText(ui::GComponent* com, std::string_view name);
ui::GLoader* FindLoader(ui::GComponent* com, std::string_view name);

}  // namespace game
