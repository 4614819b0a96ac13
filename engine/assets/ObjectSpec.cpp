/*
 * Turns the JSON of a scene or template object into an ObjectSpec, recursing into its children and
 * stopping at the first problem with a message that names the object's path. A template is loaded
 * first and its root values are copied in; the object's own keys are then laid over them, so the
 * template step has to stay ahead of the others. Name, tag, layer and transform values are decoded
 * here, while component fields are looked up by name and kept as JSON. After a failure the output
 * may be partly filled.
 */
#include "engine/assets/ObjectSpec.h"

#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"

#include <set>

namespace Orvel
{
namespace
{
// The top object has depth 0, so depth 64 still passes and 65 is refused. The error text repeats
// the number and has to change along with it.
constexpr int kMaxDepth = 64;

// Stands in where FieldCodec wants a context but no scene objects exist yet: object paths resolve
// to null and the file name is empty.
class NoContext final : public LoadContext
{
public:
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    const std::string& FileName() const override { return _name; }

private:
    std::string _name;
};

// Checks one component and collects its fields. With requireCreatable false, a type that has no
// createComponent is accepted too, which lets an override name a type that could not be added to
// an object by itself.
bool CompileComponent(const nlohmann::json& json, const std::string& path, ComponentSpec& out,
                      std::string& err, bool requireCreatable)
{
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
    {
        err = "object '" + path + "': a component needs a \"type\" text";
        return false;
    }
    const std::string typeName = json["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type)
    {
        err = "object '" + path + "': unknown component type '" + typeName + "'";
        return false;
    }
    if (requireCreatable && !type->createComponent)
    {
        err = "object '" + path + "': type '" + typeName + "' is not a component that can be created";
        return false;
    }
    out.type = type;
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        if (it.key() == "type")
            continue;
        // Handled apart from the type's fields, so it sets the flag of the spec and never reaches
        // FindField.
        if (it.key() == "enabled")
        {
            if (!it.value().is_boolean())
            {
                err = "object '" + path + "': component '" + typeName +
                      "' field 'enabled': expected true or false";
                return false;
            }
            out.enabled = it.value().get<bool>();
            continue;
        }
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type->FindField(it.key(), &owner);
        if (!field)
        {
            err = "object '" + path + "': component '" + typeName + "' has no field '" + it.key() + "'";
            return false;
        }
        // Just the field's existence has been checked; a value of the wrong JSON type is stored as
        // it is and comes to light when it is decoded.
        out.fields.push_back({owner, field, it.value()});
    }
    return true;
}

// The key must be present: indexing a const JSON object with a missing key is undefined, so
// callers test contains first.
template <typename T>
bool ReadValue(const nlohmann::json& json, const char* key, const std::string& path, T& out, std::string& err)
{
    NoContext none;
    std::string why;
    if (!FieldCodec<T>::Decode(json[key], out, none, why))
    {
        err = "object '" + path + "' field '" + key + "': " + why;
        return false;
    }
    return true;
}
} // namespace

bool CompileObjectSpec(const nlohmann::json& json, const std::string& parentPath, ObjectSpec& out,
                       std::string& err, int depth)
{
    if (depth > kMaxDepth)
    {
        err = "object '" + parentPath + "': objects or templates nest more than 64 deep";
        return false;
    }
    if (!json.is_object())
    {
        err = "object under '" + (parentPath.empty() ? std::string("/") : parentPath) +
              "': expected a JSON object";
        return false;
    }
    // A key handled further down must also be listed here, or objects using it are refused as
    // having an unknown key.
    static const std::set<std::string> kKeys = {"name",     "tag",      "layer",    "active",
                                                "position", "rotation", "scale",    "components",
                                                "children", "template", "overrides"};
    // Read before it is validated so that the messages below have a path to show; a name that is
    // not a text counts as "Object" until the check after the key loop refuses it.
    std::string name =
        json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : "Object";
    // A child "Gun" of "Player" gets "Player/Gun". An unnamed template instance appears as
    // "Object" here, although its spec takes the name of the template's root.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!kKeys.count(it.key()))
        {
            err = "object '" + path + "': unknown key '" + it.key() + "'";
            return false;
        }
    if (json.contains("name") && !json["name"].is_string())
    {
        err = "object '" + path + "' field 'name': expected a text";
        return false;
    }

    if (json.contains("template"))
    {
        if (!json["template"].is_string())
        {
            err = "object '" + path + "' field 'template': expected an asset path";
            return false;
        }
        std::string why;
        // The depth goes along so that nesting through templates can count toward the same limit
        // as nesting through children.
        out.templ = TemplateAsset::LoadQuiet(json["template"].get<std::string>(), why, depth + 1);
        if (!out.templ)
        {
            err = "object '" + path + "' field 'template': " + why;
            return false;
        }
        // Just the plain values are copied, as defaults for the keys below. The root's components
        // and children stay in the template, and the has flags stay false because this file did
        // not set them.
        const ObjectSpec& root = out.templ->Root();
        out.name = root.name;
        out.tag = root.tag;
        out.layer = root.layer;
        out.active = root.active;
        out.position = root.position;
        out.rotation = root.rotation;
        out.scale = root.scale;
    }
    else if (json.contains("overrides"))
    {
        // Refusing this here guarantees that out.templ is set when the overrides are matched
        // against the template's root.
        err = "object '" + path + "': \"overrides\" needs a \"template\"";
        return false;
    }

    if (json.contains("name"))
    {
        out.name = name;
        // The has flags tell a value written in this file from one inherited from the template or
        // left at its default, even when the two are equal.
        out.hasName = true;
    }
    if (json.contains("tag"))
    {
        if (!ReadValue(json, "tag", path, out.tag, err))
            return false;
        out.hasTag = true;
    }
    if (json.contains("layer"))
    {
        if (!ReadValue(json, "layer", path, out.layer, err))
            return false;
        if (out.layer < 0 || out.layer > 31)
        {
            err = "object '" + path + "' field 'layer': must be 0-31";
            return false;
        }
        out.hasLayer = true;
    }
    if (json.contains("active"))
    {
        if (!ReadValue(json, "active", path, out.active, err))
            return false;
        out.hasActive = true;
    }
    if (json.contains("position"))
    {
        if (!ReadValue(json, "position", path, out.position, err))
            return false;
        out.hasPosition = true;
    }
    if (json.contains("rotation"))
    {
        if (!ReadValue(json, "rotation", path, out.rotation, err))
            return false;
        out.hasRotation = true;
    }
    if (json.contains("scale"))
    {
        if (!ReadValue(json, "scale", path, out.scale, err))
            return false;
        out.hasScale = true;
    }
    if (json.contains("components"))
    {
        if (out.templ)
        {
            err = "object '" + path + "': a template instance changes components through \"overrides\"";
            return false;
        }
        if (!json["components"].is_array())
        {
            err = "object '" + path + "' field 'components': expected an array";
            return false;
        }
        for (const auto& c : json["components"])
        {
            ComponentSpec desc;
            if (!CompileComponent(c, path, desc, err, true))
                return false;
            out.components.push_back(std::move(desc));
        }
    }
    if (json.contains("overrides"))
    {
        const auto& overrides = json["overrides"];
        if (!overrides.is_object())
        {
            err = "object '" + path + "' field 'overrides': expected an object of component types";
            return false;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
        {
            // A copy, because the type name is the key of the override and has to be added as
            // "type" for CompileComponent; a "type" inside the override is replaced by that key.
            nlohmann::json component = it.value();
            if (!component.is_object())
            {
                err = "object '" + path + "' overrides '" + it.key() + "': expected an object of fields";
                return false;
            }
            component["type"] = it.key();
            ComponentSpec desc;
            if (!CompileComponent(component, path, desc, err, false))
                return false;
            bool found = false;
            for (const auto& c : out.templ->Root().components)
                found = found || c.type->IsA(*desc.type);
            if (!found)
            {
                err =
                    "object '" + path + "' overrides '" + it.key() + "': the template has no such component";
                return false;
            }
            out.overrides.push_back(std::move(desc));
        }
    }
    if (json.contains("children"))
    {
        if (!json["children"].is_array())
        {
            err = "object '" + path + "' field 'children': expected an array";
            return false;
        }
        for (const auto& c : json["children"])
        {
            ObjectSpec child;
            // This object's path becomes the parent path, and one bad child fails the whole tree
            // above it.
            if (!CompileObjectSpec(c, path, child, err, depth + 1))
                return false;
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

} // namespace Orvel
