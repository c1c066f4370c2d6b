/*
 * Saves linked GL programs as small binary files and feeds them back to the driver on a later run.
 * The constructor asks the driver once whether it has binary formats and records its identity
 * strings, which Key mixes into the file name together with both shader sources. Load checks the
 * header before the driver sees the binary, and its false leaves the compiling to the caller.
 * Store writes the layout that Load reads, so the two have to change together, with a new
 * kFormatVersion.
 */
#include "engine/drivers/gl/gl_program_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"

namespace eng::gl {

namespace {

constexpr char kMagic[4] = {'T', 'L', 'P', 'B'};
constexpr uint32_t kFormatVersion = 1;

// The start of a cache file, copied as raw memory: 4 + 4 + 8 + 4 + 4 = 24 bytes with no padding,
// in the machine's own byte order.
struct Header {
    char magic[4];
    uint32_t version;
    uint64_t key;
    uint32_t binaryFormat;
    uint32_t length;
};

uint64_t Fnv1a(uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;  // a separator, so "ab"+"c" differs from "a"+"bc"
}

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

}  // namespace

ProgramCache::ProgramCache(std::string dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A context that does not know the query raises an error and leaves formats at 0; emptying the
    // queue keeps that error out of later checks.
    while (glGetError() != GL_NO_ERROR) {
    }
    enabled_ = formats > 0;
    driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION);
}

uint64_t ProgramCache::Key(const std::string& vertex, const std::string& fragment) const {
    uint64_t h = 14695981039346656037ull;
    h = Fnv1a(h, driver_);
    h = Fnv1a(h, vertex);
    return Fnv1a(h, fragment);
}

std::string ProgramCache::PathFor(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return dir_ + "/shader-cache/" + name;
}

bool ProgramCache::Load(uint64_t key, GLuint program) {
    if (!enabled_) return false;
    std::string bytes, error;
    if (!ReadRegularFile(PathFor(key), &bytes, &error)) return false;
    Header h{};
    if (bytes.size() < sizeof h) return false;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The length has to match what follows the header, which catches files cut short: a file of
    // 1024 bytes must say 1000.
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kFormatVersion || h.key != key ||
        h.length != bytes.size() - sizeof h)
        return false;
    glProgramBinary(program, h.binaryFormat, bytes.data() + sizeof h,
                    static_cast<GLsizei>(h.length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!ok) {
        ++stats_.refused;
        return false;
    }
    ++stats_.loaded;
    return true;
}

void ProgramCache::Store(uint64_t key, GLuint program) {
    if (!enabled_) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(Header) + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
    while (glGetError() != GL_NO_ERROR) {
    }
    if (written <= 0) return;
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kFormatVersion;
    h.key = key;
    h.binaryFormat = format;
    h.length = static_cast<uint32_t>(written);
    std::memcpy(bytes.data(), &h, sizeof h);
    // The driver may write fewer bytes than it announced; trimming to the written count is what
    // lets Load's size check pass.
    bytes.resize(sizeof h + static_cast<size_t>(written));

    // Written aside and renamed into place: a run reading it meanwhile sees a whole file or none.
    const std::string path = PathFor(key);
    // The process id keeps two processes storing the same key from writing into one part file.
    const std::string part = path + "." + std::to_string(getpid()) + ".part";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !whole) {
        std::filesystem::remove(part, ec);
        return;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace eng::gl
