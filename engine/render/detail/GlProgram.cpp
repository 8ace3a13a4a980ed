/*
 * Builds GLSL programs from a vertex and a fragment source and caches their uniform locations.
 * Create compiles both stages through Compile, which puts the version header in front, then links;
 * a failure at either step is logged once and gives nullptr. Set writes through glUniform, which
 * acts on the program in use, so Use must come first.
 */
#include "engine/render/detail/GlProgram.h"

#include "engine/core/Log.h"

#include <string>

namespace Engine::detail {
namespace {

std::string VersionHeader() {
    // GLSL wants the version line first, so sources must not bring their own. ES fragment shaders
    // have no default precision for floats or shadow samplers, hence the extra lines.
    if (GlIsDesktop()) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    const std::string text = VersionHeader() + std::string(source);
    const GLuint shader = glCreateShader(stage);
    const char* pointer = text.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GlProgram> GlProgram::Create(std::string_view name, std::string_view vertexSource,
                                             std::string_view fragmentSource) {
    std::string error;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped when the vertex stage failed, so the error text holds one message.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        Log::Error("RenderDevice: the '{}' shader does not compile: {}", name, error);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("RenderDevice: the '{}' shader does not link: {}", name, log);
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    if (m_Program) glDeleteProgram(m_Program);
}

GLint GlProgram::Location(const char* uniform) {
    const auto found = m_Locations.find(uniform);
    if (found != m_Locations.end()) return found->second;
    const GLint location = glGetUniformLocation(m_Program, uniform);
    // A location of -1 is stored too, so an absent uniform is not queried again.
    m_Locations.emplace(uniform, location);
    return location;
}

} // namespace Engine::detail
