#include "engine/core/log.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace eng {

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
bool g_quiet = false;

const char* AnsiFor(std::string_view name) {
    if (name == "red") return "\x1b[31m";
    if (name == "green") return "\x1b[32m";
    if (name == "yellow") return "\x1b[33m";
    if (name == "blue") return "\x1b[34m";
    if (name == "cyan") return "\x1b[36m";
    if (name == "magenta") return "\x1b[35m";
    return "\x1b[1m";
}

void Write(LogLevel level, std::string_view source, std::string_view line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink) {
        g_sink(level, source, line);
        return;
    }
    if (level == LogLevel::Info && g_quiet) return;
    bool tty = isatty(fileno(stderr));
    std::string text = Log::RenderColorTags(line, tty);
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::fprintf(stderr, "%s[%.*s] %s\n", prefix, static_cast<int>(source.size()), source.data(),
                 text.c_str());
}
}  // namespace

void Log::Info(std::string_view source, std::string_view line) {
    Write(LogLevel::Info, source, line);
}
void Log::Warning(std::string_view source, std::string_view line) {
    Write(LogLevel::Warning, source, line);
}
void Log::Error(std::string_view source, std::string_view line) {
    Write(LogLevel::Error, source, line);
}

void Log::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

std::string Log::RenderColorTags(std::string_view line, bool ansi) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, 7, "<color=") == 0) {
            size_t close = line.find('>', i);
            if (close != std::string_view::npos) {
                if (ansi) out += AnsiFor(line.substr(i + 7, close - i - 7));
                i = close + 1;
                continue;
            }
        }
        if (line.compare(i, 8, "</color>") == 0) {
            if (ansi) out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += line[i++];
    }
    return out;
}

}  // namespace eng
