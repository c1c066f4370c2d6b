// Linked shader programs kept on disk between runs (glGetProgramBinary, core in OpenGL ES 3.0
// and GL 4.1), so a start after the first skips the driver's compiler. A binary is only good
// for the driver that made it: the file name is a hash of the GL vendor, renderer and version
// strings and of both shader sources. A driver may still refuse a binary (after an update, say);
// the program is then compiled from source and the file written again. Drivers that offer no
// binary formats (WebGL 2 has none) and an empty folder turn the cache off: every program is
// compiled, nothing is read or written.
#pragma once

#include "engine/drivers/gl/gl_api.h"

#include <cstdint>
#include <string>

namespace eng::gl {

struct ProgramStats {
    int compiled = 0;  // built from source
    int loaded = 0;    // taken from the cache
    int refused = 0;   // cached binaries the driver would not take
};

class ProgramCache {
public:
    // Needs a current context. `dir` empty: no cache.
    explicit ProgramCache(std::string dir);

    bool enabled() const { return enabled_; }
    // A key for one program's sources on this driver.
    uint64_t Key(const std::string& vertex, const std::string& fragment) const;
    // Fills `program` from the cache; false when there is no usable binary for `key`.
    bool Load(uint64_t key, GLuint program);
    // Writes the linked `program` (linked with the retrievable hint) for `key`.
    void Store(uint64_t key, GLuint program);

    ProgramStats& stats() { return stats_; }
    std::string PathFor(uint64_t key) const;

private:
    std::string dir_;
    std::string driver_;  // vendor, renderer and version
    bool enabled_ = false;
    ProgramStats stats_;
};

}  // namespace eng::gl
