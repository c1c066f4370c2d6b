// Values from outside as messages echo them: a 131,000-character argument must not fill the
// terminal and the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr size_t kMaxEchoedChars = 200;

// At most maxChars characters (not bytes: a character is never split), then "…".
std::string ClipValue(std::string_view value, size_t maxChars = kMaxEchoedChars);
// The text with every run of non-blank characters longer than maxChars clipped as above:
// the words of a message stay, an endless value in it is cut.
std::string ClipLongValues(std::string_view text, size_t maxChars = kMaxEchoedChars);

}  // namespace eng
