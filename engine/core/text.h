// Text built from pieces without iostreams (whose code and locales the browser build would
// otherwise download). Each piece reads as a stream's default << writes it: integers in
// decimal, floating point as %g (six significant digits), bool as 1 or 0, a char as itself,
// a null C string as nothing.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

namespace text_detail {
void AppendSigned(std::string& out, long long v);
void AppendUnsigned(std::string& out, unsigned long long v);
void AppendDouble(std::string& out, double v);
void AppendLongDouble(std::string& out, long double v);
template <class>
inline constexpr bool kUnsupported = false;
}  // namespace text_detail

template <class T>
void AppendText(std::string& out, const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (v) out.append(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out.append(std::string_view(v));
    } else if constexpr (std::is_same_v<D, bool>) {
        out.push_back(v ? '1' : '0');
    } else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, signed char> ||
                         std::is_same_v<D, unsigned char>) {
        out.push_back(static_cast<char>(v));
    } else if constexpr (std::is_enum_v<D>) {
        // An unscoped enum streams as its underlying type (a char-sized one as a character).
        AppendText(out, static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        text_detail::AppendSigned(out, v);
    } else if constexpr (std::is_integral_v<D>) {
        text_detail::AppendUnsigned(out, v);
    } else if constexpr (std::is_same_v<D, long double>) {
        text_detail::AppendLongDouble(out, v);
    } else if constexpr (std::is_floating_point_v<D>) {
        text_detail::AppendDouble(out, static_cast<double>(v));
    } else {
        static_assert(text_detail::kUnsupported<D>, "no text form for this type");
    }
}

// Builds a line from pieces: Str("name:", n, " at ", 0.5f) is "name:3 at 0.5".
template <class... Args>
std::string Str(const Args&... args) {
    std::string out;
    (AppendText(out, args), ...);
    return out;
}

// Writes all of `text` to `file`; false when it could not (a closed pipe, a full disk).
bool WriteText(std::FILE* file, std::string_view text);

}  // namespace eng
