// Strict UTF-8 checks for text that comes from outside (saved files, the command line).
#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// Bytes of the longest prefix of text that is well-formed UTF-8 (no overlong forms,
// surrogates or code points past U+10FFFF).
size_t Utf8ValidPrefix(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return Utf8ValidPrefix(text) == text.size();
}

}  // namespace eng
