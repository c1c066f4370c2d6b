// Runs the game's program through the shell and keeps what it printed, for the tests that judge
// the program by its output and exit code as a player's terminal would see them.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace apptest {

struct Result {
    int code = -1;
    std::string out;  // stdout and stderr together (the command says 2>&1)
};

// `cmd` is a whole shell command line; a run killed by a signal reads as -1.
inline Result RunCommand(const std::string& cmd) {
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What `--prefs-dump` printed: the JSON object after any warnings; null when there is none.
inline nlohmann::json PrefsDumpIn(const std::string& out) {
    size_t start = out.find('{');
    if (start == std::string::npos) return {};
    return nlohmann::json::parse(out.substr(start), nullptr, false);
}

}  // namespace apptest
