/*
 * Turns a vertex and a fragment source into one linked program and reports its memory size to the
 * asset registry. Build compiles both stages, links them, and replaces the held program only once
 * linking has succeeded, so a failed rebuild leaves the earlier one usable. Failures travel back
 * as text in err, with GL objects made on the way deleted first.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <cstring>
#include <epoxy/gl.h>
#include <vector>

namespace Orvel
{
namespace
{
std::string InfoLog(GLuint object, bool program)
{
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

// Returns 0 on failure, which GL never uses as a shader name, so callers can test the result
// directly.
GLuint Compile(GLenum type, const char* source, std::string& err)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        err = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
              " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram()
{
    if (_program)
        glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& err,
                          const std::string& name)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, err);
    if (!vs)
        return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, err);
    if (!fs)
    {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion; GL frees it along with the program, so
    // both the success and failure paths are covered here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        err = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (_program)
        glDeleteProgram(_program);
    _program = program;
    GLint binaryBytes = 0;
    // The binary length query needs GL 4.1 or the extension; on a plain 3.3 context (33)
    // binaryBytes stays 0 and the source lengths are summed instead.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &binaryBytes);
    AssetRecord record;
    record.kind = AssetKind::Shader;
    record.name = name;
    record.memSize = binaryBytes > 0
                         ? binaryBytes
                         : static_cast<std::int64_t>(std::strlen(vertexSource) + std::strlen(fragmentSource));
    _registration.Update(std::move(record));
    return true;
}

void ShaderProgram::Use() const
{
    glUseProgram(_program);
}

int ShaderProgram::Uniform(const char* name) const
{
    // GL silently ignores uniform writes to location -1.
    return _program ? glGetUniformLocation(_program, name) : -1;
}

} // namespace Orvel
