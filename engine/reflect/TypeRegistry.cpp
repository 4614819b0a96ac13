/*
 * Registers type descriptions, finds them by name or C++ type, and answers field, method and
 * ancestry queries by walking base types. A TypeInfo refers to its base by type index, which Base
 * resolves on each call, so a base may be registered after its derived types. The _types list owns
 * the descriptions and both maps point into it.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Log.h"

namespace Orvel
{

TypeRegistry& TypeRegistry::Instance()
{
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type)
{
    // Adding a type again returns the existing entry and ignores the new name.
    if (auto it = _byType.find(type); it != _byType.end())
        return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    // On a name clash the first type keeps the name; the second is reachable by type only.
    if (_byName.count(raw->name))
        LogError("TypeRegistry: two types are registered as '" + raw->name + "'");
    else
        _byName[raw->name] = raw;
    _byType[type] = raw;
    _types.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const
{
    return Find(std::type_index(type));
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* FindTypeInfo(const std::type_info& type)
{
    return TypeRegistry::Instance().Find(type);
}

const TypeInfo* TypeInfo::Base() const
{
    // A type that is its own base is a root; without this check the ancestor walks would never
    // end.
    if (baseType == type)
        return nullptr;
    return TypeRegistry::Instance().Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName, const TypeInfo** owner) const
{
    // The most basic ancestor's field wins over one of the same name lower down.
    if (const TypeInfo* base = Base())
        if (const FieldInfo* inherited = base->FindField(fieldName, owner))
            return inherited;
    // Reached only when no ancestor has the field; owner stays untouched if nothing matches here
    // either.
    for (const auto& field : fields)
        if (field.name == fieldName)
        {
            if (owner)
                *owner = this;
            return &field;
        }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const
{
    // Searches from the derived type upwards, the reverse of FindField, so a derived method hides
    // a base method of the same name.
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const auto& method : t->methods)
            if (method.name == methodName)
                return &method;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const
{
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other)
            return true;
    return false;
}

} // namespace Orvel
