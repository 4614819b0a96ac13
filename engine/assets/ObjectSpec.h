#pragma once
// The compiled form of an object in a scene or template file: everything checked that can be checked
// before instantiation (known component types and fields, well-formed transform values). Field values
// are kept as JSON and decoded on instantiation, when object paths can be resolved.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Orvel
{
struct TypeInfo;
struct FieldInfo;
class TemplateAsset;

struct ComponentSpec
{
    const TypeInfo* type = nullptr;
    bool enabled = true;
    struct FieldValue
    {
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = nullptr;
        nlohmann::json value;
    };
    std::vector<FieldValue> fields;
};

/// One object of a file. An object made from a template keeps the template (instantiated in its own
/// path scope) and the values this file overrides on it.
struct ObjectSpec
{
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;

    std::shared_ptr<const TemplateAsset> templ;
    bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    /// Field values set on the template's root components, by component type.
    std::vector<ComponentSpec> overrides;
};

/// Compiles the JSON of one object (recursively). False with err set to "object 'path' ...: reason".
bool CompileObjectSpec(const nlohmann::json& json, const std::string& parentPath, ObjectSpec& out,
                       std::string& err, int depth = 0);

} // namespace Orvel
