// Diagnostic log: info, warning and error lines tagged with the class that wrote them.
// The terminal (stderr) shows warnings and errors, or every line once the level is lowered;
// a log file, when one is opened, gets every line. Colour tags "<color=red>...</color>"
// become terminal colours on a terminal and are stripped elsewhere. Tests read the lines
// through a sink, which takes the place of both outputs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/text.h"

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view source, std::string_view line)>;
    static void Info(std::string_view source, std::string_view line);
    // Something is wrong but was worked around (a value replaced, a retry under way).
    static void Warning(std::string_view source, std::string_view line);
    static void Error(std::string_view source, std::string_view line);
    // Replaces the output (nullptr restores terminal and file). Sinks receive the raw line, tags
    // kept.
    static void SetSink(Sink sink);
    // The lowest level the terminal shows (Warning to start with).
    static void SetTerminalLevel(LogLevel level);
    static void SetQuiet(bool quiet);  // true: warnings and errors only; false: every line
    // Every line also goes to `path` (see LogFile for the cap and the kept previous file).
    // False with the reason in *error when it cannot be written; the terminal goes on alone.
    static bool OpenFile(const std::string& path, uint64_t maxBytes, std::string* error);
    static void CloseFile();
    static constexpr uint64_t kDefaultFileBytes = 1 << 20;
    // "<color=red>x</color>" -> "x" (or wrapped in ANSI colour codes when ansi is true).
    static std::string RenderColorTags(std::string_view line, bool ansi);
};

}  // namespace eng
