#include "engine/drivers/gl/gl_program.h"

#include <vector>

namespace eng::gl {

namespace {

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

bool Program::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                    std::string* error) {
    std::string prelude = ShaderPrelude(gles);
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexBody, &log);
    if (!vs) {
        *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentBody, &log);
    if (!fs) {
        glDeleteShader(vs);
        *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, static_cast<GLsizei>(buf.size()), nullptr, buf.data());
        *error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace eng::gl
