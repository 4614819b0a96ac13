/*
 * Creates materials from code or JSON and keeps their asset registry record in step. Describe
 * rebuilds the whole record from the current fields, so any change to the name or shader must be
 * followed by a call to it. Colour is not part of the record and needs none.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Orvel
{

Material::Material(std::string name, glm::vec4 colour, ShaderKind shader)
    : _name(std::move(name)), _colour(colour), _shader(shader)
{
    Describe();
}

const char* Material::ShaderName(ShaderKind shader)
{
    return shader == ShaderKind::Unlit ? "Unlit" : "Lit";
}

void Material::Describe()
{
    AssetRecord record;
    record.kind = AssetKind::Material;
    record.name = _name;
    // Counts the object without its registration handle, plus the characters reserved for the
    // name.
    record.memSize =
        static_cast<std::int64_t>(sizeof(Material) - sizeof(AssetRegistration) + _name.capacity());
    record.shader = ShaderName(_shader);
    record.passCount = 1;
    _registration.Update(std::move(record));
}

bool Material::SetShader(const std::string& name)
{
    if (name == "Lit")
        SetShader(ShaderKind::Lit);
    else if (name == "Unlit")
        SetShader(ShaderKind::Unlit);
    else
    {
        LogError("Material: '" + _name + "' has no shader named '" + name + "' (use Lit or Unlit)");
        return false;
    }
    return true;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, const std::string& defaultName,
                                             std::string& err)
{
    if (!json.is_object())
    {
        err = "expected an object";
        return nullptr;
    }
    // The constructor already describes the material under the default name; if a later check
    // fails, returning null releases it.
    auto material = std::make_shared<Material>(defaultName);
    if (const auto it = json.find("name"); it != json.end())
    {
        if (!it->is_string() || it->get<std::string>().empty())
        {
            err = "\"name\" must be a text";
            return nullptr;
        }
        material->_name = it->get<std::string>();
    }
    if (const auto it = json.find("color"); it != json.end())
    {
        if (!it->is_array() || (it->size() != 3 && it->size() != 4))
        {
            err = "\"color\" must be [r, g, b] or [r, g, b, a]";
            return nullptr;
        }
        // Starting from ones makes alpha optional: [1, 0.5, 0] gives (1, 0.5, 0, 1), which is
        // opaque.
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            const auto& v = (*it)[i];
            if (!v.is_number() || !std::isfinite(v.get<double>()))
            {
                err = "\"color\" must hold finite numbers";
                return nullptr;
            }
            c[static_cast<int>(i)] = v.get<float>();
        }
        material->_colour = c;
    }
    if (const auto it = json.find("shader"); it != json.end())
    {
        // A value that is not a text is turned down by the same branch as an unknown shader name.
        const std::string name = it->is_string() ? it->get<std::string>() : "";
        if (name == "Lit")
            material->_shader = ShaderKind::Lit;
        else if (name == "Unlit")
            material->_shader = ShaderKind::Unlit;
        else
        {
            err = "\"shader\" must be \"Lit\" or \"Unlit\"";
            return nullptr;
        }
    }
    // The fields above were written directly, bypassing the setters, so a single call here brings
    // the record up to date.
    material->Describe();
    return material;
}

} // namespace Orvel
