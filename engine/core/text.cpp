/*
 * Turns numbers into the characters that AppendText adds to a string, and writes finished text to
 * a C stream.
 */
#include "engine/core/text.h"

#include <charconv>

namespace eng {

namespace text_detail {

void AppendSigned(std::string& out, long long v) {
    // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminator,
    // so the returned end pointer gives the length.
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void AppendUnsigned(std::string& out, unsigned long long v) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

void AppendDouble(std::string& out, double v) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%g", v);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
}

void AppendLongDouble(std::string& out, long double v) {
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%Lg", v);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
}

}  // namespace text_detail

bool WriteText(std::FILE* file, std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return false;
    // Flushing here brings out a write error that stdio's buffer would otherwise hold back until
    // later.
    return std::fflush(file) == 0;
}

}  // namespace eng
