#include "game/tuning/dev_widgets.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace game {

namespace {

std::string_view Trim(const std::string& text) {
    std::string_view v = text;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    return v;
}

}  // namespace

bool ParseDevFloat(const std::string& text, float* out) {
    std::string_view v = Trim(text);
    if (v.empty()) return false;
    // strtof, not from_chars: not every C++ library the game builds with parses floats there.
    // The program never changes the C locale, so '.' is the decimal point.
    std::string s(v);
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(s.c_str(), &end);
    if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

bool ParseDevInt(const std::string& text, int* out) {
    std::string_view v = Trim(text);
    if (v.empty()) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    *out = value;
    return true;
}

std::string DevFloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

}  // namespace game
