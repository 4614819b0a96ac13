#pragma once
// A linked OpenGL program made from vertex and fragment source, with its uniform locations looked up
// once by name. Needs a current OpenGL context for its whole life. A built program is listed in the
// asset registry under its name, with the size of its linked binary as the driver reports it (or of
// its source when the driver cannot say).

#include "engine/assets/AssetRegistration.h"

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

    /// Compiles and links; false with err holding the driver's log when either fails (a program built
    /// before stays). name is what the asset report calls it.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& err,
               const std::string& name = "Shader");
    void Use() const;
    unsigned Id() const { return _program; }
    /// The uniform's location, or -1 when the program has none of that name.
    int Uniform(const char* name) const;

private:
    unsigned _program = 0;
    AssetRegistration _registration;
};

} // namespace Orvel
