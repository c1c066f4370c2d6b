// Diagnostic log: info, warning and error lines tagged with the class that wrote them.
// Colour tags "<color=red>...</color>" become terminal colours on a terminal and are
// stripped elsewhere. Tests can capture lines through a sink.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view source, std::string_view line)>;
    static void Info(std::string_view source, std::string_view line);
    // Something is wrong but was worked around (a value replaced, a retry under way).
    static void Warning(std::string_view source, std::string_view line);
    static void Error(std::string_view source, std::string_view line);
    // Replaces the output (nullptr restores stderr output). Sinks receive the raw line, tags kept.
    static void SetSink(Sink sink);
    static void SetQuiet(bool quiet);  // drops info lines from the default output
    // "<color=red>x</color>" -> "x" (or wrapped in ANSI colour codes when ansi is true).
    static std::string RenderColorTags(std::string_view line, bool ansi);
};

// Builds a line from pieces: Log::Info("GameMainUI", Str("name:", n)).
template <class... Args>
std::string Str(const Args&... args) {
    std::ostringstream os;
    (os << ... << args);
    return os.str();
}

}  // namespace eng
