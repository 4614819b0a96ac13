#pragma once
// How a surface is shaded: a colour (alpha below 1 blends) and a shader ("Lit" takes the scene's light
// and ambient colour, "Unlit" shows the colour as it is; both take fog). Shared materials come from
// the library (Materials); a renderer can make its own copy to change alone. Every material, copies
// included, is listed in the asset registry for as long as it exists.

#include "engine/assets/AssetRegistration.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Orvel
{

enum class ShaderKind
{
    Lit = 0,
    Unlit = 1,
};

class Material
{
public:
    explicit Material(std::string name = "Default", glm::vec4 colour = glm::vec4(1.0f),
                      ShaderKind shader = ShaderKind::Lit);

    const std::string& Name() const { return _name; }
    void SetName(std::string name)
    {
        _name = std::move(name);
        Describe();
    }
    const glm::vec4& Color() const { return _colour; }
    void SetColor(const glm::vec4& colour) { _colour = colour; }
    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader)
    {
        _shader = shader;
        Describe();
    }
    /// Sets the shader by name ("Lit", "Unlit"); false with an error line and no change for another name.
    bool SetShader(const std::string& name);
    bool IsTransparent() const { return _colour.a < 1.0f; }

    /// A copy that can change without touching this one.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    /// Reads {"name", "color": [r, g, b(, a)], "shader"}; null with err set when a value is bad.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, const std::string& defaultName,
                                              std::string& err);

    /// "Lit" or "Unlit".
    static const char* ShaderName(ShaderKind shader);

private:
    /// Writes the registry's record of this material.
    void Describe();

    std::string _name;
    glm::vec4 _colour{1.0f};
    ShaderKind _shader = ShaderKind::Lit;
    AssetRegistration _registration;
};

} // namespace Orvel
