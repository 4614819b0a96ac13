#pragma once
// A linked OpenGL program made from vertex and fragment source, with its uniform locations looked up
// once by name. Needs a current OpenGL context for its whole life.

#include <string>

namespace Orvel
{

class ShaderProgram
{
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with err holding the driver's log when either fails.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& err);
    void Use() const;
    unsigned Id() const { return _program; }
    /// The uniform's location, or -1 when the program has none of that name.
    int Uniform(const char* name) const;

private:
    unsigned _program = 0;
};

} // namespace Orvel
