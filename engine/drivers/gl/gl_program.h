// Shader programs built from one GLSL source for both desktop GL 3.3 and GLES 3.0: only the
// version and precision lines in front of the shared body differ. A program is built when it
// is first used, so a start-up compiles only what its first frames draw; with a ProgramCache
// the linked program comes from disk when this driver has made it before.
#pragma once

#include "engine/drivers/gl/gl_api.h"

#include <string>

#include "engine/drivers/gl/gl_program_cache.h"

namespace eng::gl {

// The lines put in front of every shader body for the given API.
std::string ShaderPrelude(bool gles);

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Keeps the sources (static strings); nothing is compiled yet. `cache` may be null.
    void Define(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                ProgramCache* cache);
    // Builds now if not built yet; false with the compiler's log in *error.
    bool Build(std::string* error);
    // Builds on first use, then binds. False (logged once) when the program cannot be built:
    // the caller skips its draw.
    bool Use();
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }
    bool built() const { return id_ != 0; }

private:
    const char* name_ = "";
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    bool gles_ = false;
    bool failed_ = false;
    ProgramCache* cache_ = nullptr;
    GLuint id_ = 0;
};

}  // namespace eng::gl
