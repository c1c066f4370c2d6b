#include <string>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "uikit/markup.h"

namespace fuzz {

namespace {

std::string Joined(const std::vector<ui::TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

}  // namespace

// Rich text from arbitrary bytes: parsing never fails, runs are never empty nor a repeat of
// their neighbour's look, sizes stay in range, and escaped text shows exactly as given.
int Markup(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const ui::Color base{1, 1, 1, 1};
    const float baseSize = 30;
    std::vector<ui::TextRun> runs = ui::ParseMarkup(text, base, baseSize);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].text.empty()) __builtin_trap();
        if (runs[i].size != baseSize && (runs[i].size < 4 || runs[i].size > 400)) __builtin_trap();
        if (i > 0 && runs[i].color == runs[i - 1].color && runs[i].size == runs[i - 1].size)
            __builtin_trap();
    }
    if (Joined(runs).size() > text.size()) __builtin_trap();
    if (ui::StripMarkup(text) != Joined(runs)) __builtin_trap();

    std::string escaped = ui::EscapeMarkup(text);
    std::vector<ui::TextRun> plain = ui::ParseMarkup(escaped, base, baseSize);
    if (Joined(plain) != text) __builtin_trap();
    if (plain.size() > 1) __builtin_trap();
    return 0;
}

}  // namespace fuzz
