/*
 * Prepares a typed player name for the head bar. LimitPlayerName walks the UTF-8 text one sequence
 * at a time, so a cut falls between code points; IsBlankName tells whether a name holds anything
 * but blanks; HeadBarMarkup wraps a name and its colour for display. They share no state and do
 * not call each other, so the caller combines them.
 */
#include "game/flow/player_name.h"

#include <cctype>

#include "uikit/markup.h"

namespace game {

namespace {

// Length of the UTF-8 sequence starting with `lead`; 0 for a stray continuation byte.
size_t SequenceLength(unsigned char lead) {
    // The lead byte alone decides: 0xE4 & 0xF0 is 0xE0, so that sequence takes 3 bytes.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::string LimitPlayerName(std::string_view typed) {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < typed.size() && count < kMaxPlayerNameLength;) {
        auto lead = static_cast<unsigned char>(typed[i]);
        size_t n = SequenceLength(lead);
        if (n == 0 || i + n > typed.size()) break;  // broken UTF-8: keep what came before
        // A dropped control character does not use up the limit: a tab between two letters leaves
        // count at 2.
        if (n == 1 && (lead < 0x20 || lead == 0x7F)) {
            ++i;
            continue;
        }
        out.append(typed.substr(i, n));
        i += n;
        ++count;
    }
    return out;
}

bool IsBlankName(std::string_view name) {
    static constexpr std::string_view kWideBlanks[] = {"\u00A0", "\u3000"};
    for (size_t i = 0; i < name.size();) {
        if (name[i] == ' ' || name[i] == '\t') {
            ++i;
            continue;
        }
        bool blank = false;
        for (std::string_view b : kWideBlanks)
            if (name.substr(i, b.size()) == b) {
                // Skips the whole match, since U+3000 takes three bytes in UTF-8 and a step of 1
                // would land inside it.
                i += b.size();
                blank = true;
                break;
            }
        if (!blank) return false;
    }
    return true;
}

std::string HeadBarMarkup(std::string_view color, std::string_view name) {
    bool hex = color.size() == 6;
    // The cast matters where char is signed: isxdigit is undefined for most negative values.
    for (char c : color) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    std::string out = "[color=#";
    out += hex ? std::string(color) : std::string("FFFFFF");
    out += "]";
    out += ui::EscapeMarkup(name);
    out += "[/color]";
    return out;
}

}  // namespace game
