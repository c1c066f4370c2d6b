// The player's name: how long it may be, and how it goes into the head bar's markup.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace game {

// The name bar floats a little above its anchor, clear of the top's cap.
inline constexpr eng::Vec2 kHeadBarPivot{0.5f, 1.6f};

// Code points; long enough for any real name, short enough for the head bar.
inline constexpr int kMaxPlayerNameLength = 12;

// The typed name cut to kMaxPlayerNameLength code points, without control characters
// (a line break would break the head bar's single line).
std::string LimitPlayerName(std::string_view typed);

// Empty, or nothing but spaces (ASCII blanks, no-break and ideographic spaces): not a name.
bool IsBlankName(std::string_view name);

// "[color=#RRGGBB]name[/color]": the name shows exactly as typed and cannot change the markup
// around it. A colour that is not six hex digits falls back to white.
std::string HeadBarMarkup(std::string_view color, std::string_view name);

}  // namespace game
