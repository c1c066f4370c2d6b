// Shader programs built from one GLSL source for both desktop GL 3.3 and GLES 3.0: only the
// version and precision lines in front of the shared body differ.
#pragma once

#include "engine/drivers/gl/gl_api.h"

#include <string>

namespace eng::gl {

// The lines put in front of every shader body for the given API.
std::string ShaderPrelude(bool gles);

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; false with the compiler's log in *error.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
               std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace eng::gl
