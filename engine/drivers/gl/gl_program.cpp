/*
 * Turns two shader bodies into a linked GL program, taking it from the disk cache when a usable
 * binary exists and compiling it otherwise. Define stores the inputs, Build makes the program, and
 * Use calls Build when needed, then binds the result. id_ stays 0 until a load or link has
 * succeeded, so a non-zero id_ marks a finished program.
 */
#include "engine/drivers/gl/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace eng::gl {

namespace {

// Returns 0 on failure, with the driver's message in *log and the shader object already deleted.
GLuint Compile(GLenum type, const std::string& source, std::string* log) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so a driver that reports no log still yields a valid empty
        // string.
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(buf.size()), nullptr, buf.data());
        *log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string ShaderPrelude(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Only pointers are kept, so the strings must outlive the first build. Call it before that build,
// because Build returns early once id_ is set.
void Program::Define(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                     ProgramCache* cache) {
    name_ = name;
    vertex_ = vertexBody;
    fragment_ = fragmentBody;
    gles_ = gles;
    cache_ = cache;
}

bool Program::Build(std::string* error) {
    if (id_) return true;
    if (!vertex_ || !fragment_) {
        *error = std::string(name_) + ": no sources";
        return false;
    }
    const std::string prelude = ShaderPrelude(gles_);
    // The version line must come first in GLSL, hence the prelude in front. The cache key covers
    // it too, so GLES and desktop variants get different keys.
    const std::string vs = prelude + vertex_, fs = prelude + fragment_;
    const bool cached = cache_ && cache_->enabled();
    const uint64_t key = cached ? cache_->Key(vs, fs) : 0;
    if (cached) {
        GLuint p = glCreateProgram();
        if (cache_->Load(key, p)) {
            id_ = p;
            return true;
        }
        // A refused binary leaves this object unlinked; the source path below starts with a new
        // one.
        glDeleteProgram(p);
    }

    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, &log);
    if (!v) {
        *error = std::string(name_) + " vertex shader: " + log;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, &log);
    if (!f) {
        glDeleteShader(v);
        *error = std::string(name_) + " fragment shader: " + log;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // The hint only takes effect at the next link, so it has to precede glLinkProgram.
    if (cached) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // Detached, the shader objects and their compiled forms are freed now, not with the program.
    glDetachShader(p, v);
    glDetachShader(p, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(buf.size()), nullptr, buf.data());
        *error = std::string(name_) + " link: " + buf.data();
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    // Counted even when the cache is turned off, as long as a cache object was given.
    if (cache_) ++cache_->stats().compiled;
    if (cached) cache_->Store(key, p);
    return true;
}

bool Program::Use() {
    if (!id_) {
        // A failed build is remembered, so a broken shader is not recompiled and logged again each
        // frame. Calling Build directly still tries again.
        if (failed_) return false;
        std::string error;
        if (!Build(&error)) {
            failed_ = true;
            Log::Error("Render", error);
            return false;
        }
    }
    glUseProgram(id_);
    return true;
}

}  // namespace eng::gl
