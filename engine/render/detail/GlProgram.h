#pragma once
// A linked GLSL program with its uniforms looked up once by name. Sources are written in the common subset of
// GLSL 3.30 and GLSL ES 3.00; the version line is added here to suit the context.

#include "engine/core/Math.h"

#include "engine/render/Gl.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::detail {

class GlProgram {
public:
    /// Compiles and links; nullptr with one logged error naming the program and the compiler's message.
    static std::unique_ptr<GlProgram> Create(std::string_view name, std::string_view vertexSource,
                                             std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(m_Program); }
    /// Uniform location, -1 when the program has no such (used) uniform.
    GLint Location(const char* uniform);

    void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void Set(const char* uniform, const Vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const Vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const Vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat3& m) { glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]); }

private:
    explicit GlProgram(GLuint program) : m_Program(program) {}
    GLuint m_Program = 0;
    // Keyed by the literal's address: callers pass string literals, so each name is looked up once.
    std::unordered_map<const char*, GLint> m_Locations;
};

} // namespace Engine::detail
