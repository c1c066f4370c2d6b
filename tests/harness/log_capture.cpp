/*
 * Replaces the engine's log sink and keeps each line as owned strings, in arrival order, for the
 * queries to scan by level. The sink holds a pointer to this object, so the destructor removes it
 * before the stored lines go away.
 */
#include "harness/log_capture.h"

#include <gtest/gtest.h>

#include <iostream>

namespace testkit {

LogCapture::LogCapture() {
    eng::Log::SetSink([this](eng::LogLevel level, std::string_view source, std::string_view line) {
        // The views own no text, so both are copied to outlive the call.
        lines_.push_back({level, std::string(source), std::string(line)});
    });
}

LogCapture::~LogCapture() {
    eng::Log::SetSink(nullptr);
    // A failing test still shows what went wrong on the way.
    if (!::testing::Test::HasFailure()) return;
    for (const LogLine& l : lines_)
        if (l.level != eng::LogLevel::Info) std::cerr << "[" << l.source << "] " << l.text << "\n";
}

std::vector<std::string> LogCapture::Of(eng::LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// The two pieces may stand in either order and may overlap.
bool LogCapture::Any(eng::LogLevel level, std::string_view a, std::string_view b) const {
    for (const LogLine& l : lines_)
        if (l.level == level && l.text.find(a) != std::string::npos &&
            l.text.find(b) != std::string::npos)
            return true;
    return false;
}

}  // namespace testkit
