// A linked GLSL ES 3.00 program with its uniform locations looked up once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gles/gl.h"
#include "platform/math.h"

namespace engine::gles {

// Vertex attribute slots shared by every program.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kTexCoord = 2, kColor = 3 };

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message under `name`
    // and returns false (the program then draws nothing).
    bool Build(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }

    // -1 when the program has no such active uniform.
    GLint Location(const char* uniform);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, Vector3 v);
    void Set(const char* uniform, Color c);
    void Set(const char* uniform, const Matrix4x4& m);
    void SetMat3(const char* uniform, const float* m9);
    void SetArray(const char* uniform, const Vector3* v, int count);

private:
    GLuint program_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gles
