/*
 * Turns a pair of GLSL sources into a linked GL program and feeds its uniforms. Build compiles
 * both stages, fixes the attribute slots and links; program_ is set only once all of that has
 * succeeded. The setters go through Location, which remembers what it finds by name. They write to
 * whichever program is current, so Use has to come before them.
 */
#include "platform/gles/shader_program.h"

#include <vector>

#include "platform/log.h"

namespace engine::gles {

namespace {

// Returns 0 on failure, after logging the message and deleting the shader. The length is passed
// explicitly because a string_view need not end in a null character.
GLuint Compile(GLenum type, std::string_view source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint size = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
        // At least one zeroed byte is kept, so log.data() is a valid empty string even when the
        // driver reports a length of 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(size, 1)));
        glGetShaderInfoLog(shader, size, nullptr, log.data());
        LogError("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string name, std::string_view vertexSource, std::string_view fragmentSource) {
    name_ = std::move(name);
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name_);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
    // Both stages are compiled before this test, so errors in both get logged in one run; the one
    // that did compile is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slot bindings take effect at link time, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kNormal, "a_normal");
    glBindAttribLocation(program, kTexCoord, "a_uv");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so this
    // covers the failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint size = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &size);
        std::vector<char> log(static_cast<std::size_t>(std::max(size, 1)));
        glGetProgramInfoLog(program, size, nullptr, log.data());
        LogError("Shader " + name_ + " does not link: " + log.data());
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    // Locations belong to one linked program, and a lookup made before Build would have stored -1.
    locations_.clear();
    return true;
}

// A missing uniform is stored as -1 too, so GL is asked once per name; the setters then skip it.
GLint ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = program_ ? glGetUniformLocation(program_, uniform) : -1;
    locations_.emplace(uniform, loc);
    return loc;
}

void ShaderProgram::Set(const char* uniform, float v) {
    if (GLint l = Location(uniform); l >= 0) glUniform1f(l, v);
}
void ShaderProgram::Set(const char* uniform, int v) {
    if (GLint l = Location(uniform); l >= 0) glUniform1i(l, v);
}
void ShaderProgram::Set(const char* uniform, Vector3 v) {
    if (GLint l = Location(uniform); l >= 0) glUniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* uniform, Color c) {
    if (GLint l = Location(uniform); l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
}
// GL_FALSE means no transpose: the matrix data must be in column-major order.
void ShaderProgram::Set(const char* uniform, const Matrix4x4& m) {
    if (GLint l = Location(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, m.data());
}
void ShaderProgram::SetMat3(const char* uniform, const float* m9) {
    if (GLint l = Location(uniform); l >= 0) glUniformMatrix3fv(l, 1, GL_FALSE, m9);
}
// Reads count * 3 floats in a row from v[0].x, so Vector3 has to be three packed floats.
void ShaderProgram::SetArray(const char* uniform, const Vector3* v, int count) {
    if (GLint l = Location(uniform); l >= 0) glUniform3fv(l, count, &v[0].x);
}

}  // namespace engine::gles
