// Every log line while it lives, kept instead of written to the terminal and the log file.
// Log has one sink, so one capture at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testkit {

struct LogLine {
    eng::LogLevel level;
    std::string source;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // The text of every line of that level, in order.
    std::vector<std::string> Of(eng::LogLevel level) const;
    std::vector<std::string> errors() const { return Of(eng::LogLevel::Error); }
    // True when a line of that level holds both pieces.
    bool Any(eng::LogLevel level, std::string_view a, std::string_view b = {}) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace testkit
