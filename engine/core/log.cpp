/*
 * Sends each log line to the sink if one is set, otherwise to the log file and stderr. Info,
 * Warning and Error all go through Write, which clips long values and then holds g_mutex while it
 * picks the outputs. The setters, OpenFile and CloseFile take the same mutex, so settings may
 * change while other threads log.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/clip.h"
#include "engine/core/log_file.h"

namespace eng {

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
LogLevel g_terminalLevel = LogLevel::Warning;
LogFile g_file;

const char* AnsiFor(std::string_view name) {
    if (name == "red") return "\x1b[31m";
    if (name == "green") return "\x1b[32m";
    if (name == "yellow") return "\x1b[33m";
    if (name == "blue") return "\x1b[34m";
    if (name == "cyan") return "\x1b[36m";
    if (name == "magenta") return "\x1b[35m";
    // Unknown colour names come out bold, so the text still stands out.
    return "\x1b[1m";
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

// "2026-01-31 12:00:00.250 warning: [Source] text"
std::string FileLine(LogLevel level, std::string_view source, std::string_view line) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    // The remainder is the part within the current second: 5250 ms since the epoch gives 250,
    // printed as ".250".
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d ", static_cast<int>(ms));
    std::string out = std::string(stamp) + millis + Prefix(level);
    out += '[';
    out += source;
    out += "] ";
    out += Log::RenderColorTags(line, false);
    return out;
}

void Write(LogLevel level, std::string_view source, std::string_view full) {
    const std::string clipped = ClipLongValues(full);
    std::string_view line = clipped;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink) {
        // The sink runs with g_mutex held, and that mutex is not recursive: a sink must not log or
        // change log settings.
        g_sink(level, source, line);
        return;
    }
    // The file gets the line before the terminal's level filter applies. A failed WriteLine leaves
    // the file closed, so this message appears once, and it goes straight to stderr because
    // logging it would lock g_mutex again.
    if (g_file.isOpen() && !g_file.WriteLine(FileLine(level, source, line)))
        std::fprintf(stderr, "error: [Log] writing %s failed; the log goes on here only\n",
                     g_file.path().c_str());
    if (level < g_terminalLevel) return;
    bool tty = isatty(fileno(stderr));
    std::string text = Log::RenderColorTags(line, tty);
    // A string_view need not end in a null, so the length is passed as the precision.
    std::fprintf(stderr, "%s[%.*s] %s\n", Prefix(level), static_cast<int>(source.size()),
                 source.data(), text.c_str());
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

void Log::SetTerminalLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_terminalLevel = level;
}

void Log::SetQuiet(bool quiet) {
    SetTerminalLevel(quiet ? LogLevel::Warning : LogLevel::Info);
}

bool Log::OpenFile(const std::string& path, uint64_t maxBytes, std::string* error) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_file.Open(path, maxBytes, error);
}

void Log::CloseFile() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_file.Close();
}

std::string Log::RenderColorTags(std::string_view line, bool ansi) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        // For "<color=red>hi</color>", close is 10, the name is the 3 characters from 7, and
        // scanning resumes at 11. A tag with no '>' falls through and is copied as plain text.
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
