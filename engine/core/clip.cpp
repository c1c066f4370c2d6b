/*
 * Cuts text by counting UTF-8 lead bytes, so a multi-byte character stays whole; ClipLongValues
 * hands each run of non-blanks to ClipValue and copies the blanks through unchanged.
 */
#include "engine/core/clip.h"

namespace eng {

namespace {

bool Continues(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

bool Blank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

}  // namespace

std::string ClipValue(std::string_view value, size_t maxChars) {
    size_t chars = 0;
    for (size_t at = 0; at < value.size(); ++at) {
        if (Continues(value[at])) continue;
        // The cut waits for one character beyond the limit: with maxChars 3, "abc" comes back
        // whole and "abcd" becomes "abc…".
        if (chars++ == maxChars) return std::string(value.substr(0, at)) + "…";
    }
    return std::string(value);
}

std::string ClipLongValues(std::string_view text, size_t maxChars) {
    // Most lines are short: nothing to look at.
    if (text.size() <= maxChars) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && !Blank(text[end])) ++end;
        out += ClipValue(text.substr(at, end - at), maxChars);
        while (end < text.size() && Blank(text[end])) out += text[end++];
        at = end;
    }
    return out;
}

}  // namespace eng
