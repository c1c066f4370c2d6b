// UTF-8 helpers. Invalid bytes decode as U+FFFD, one byte each, so no input can stall a loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui::detail {

// Decodes the code point at s[i] and advances i past it.
uint32_t NextCodePoint(std::string_view s, size_t& i);
std::vector<uint32_t> Decode(std::string_view s);
void Append(std::string& out, uint32_t cp);
std::string Encode(const std::vector<uint32_t>& cps);
size_t CodePointCount(std::string_view s);

}  // namespace ui::detail
