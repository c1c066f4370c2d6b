/*
 * Measures how much of a text is well-formed UTF-8 by checking one sequence at a time and stopping
 * at the start of the first bad one.
 */
#include "engine/core/utf8.h"

namespace eng {

size_t Utf8ValidPrefix(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto b = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        unsigned char lead = b(i);
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (lead < 0x80) {
            n = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            n = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            n = 3;
            if (lead == 0xE0) lo = 0xA0;  // overlong
            if (lead == 0xED) hi = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            n = 4;
            if (lead == 0xF0) lo = 0x90;  // overlong
            if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
        } else {
            // Stray continuation bytes (0x80 to 0xBF) end up here, as do 0xC0, 0xC1 and leads
            // above 0xF4.
            return i;
        }
        // A sequence cut off by the end is left out whole: "a" followed by a lone 0xC3 gives 1.
        if (i + n > text.size()) return i;
        for (size_t k = 1; k < n; ++k) {
            unsigned char c = b(i + k);
            unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
            if (c < min || c > max) return i;
        }
        i += n;
    }
    return i;
}

}  // namespace eng
