#pragma once
// Extensions that reach an object's members by name, for data paths and the object viewer. Only members
// registered in the engine's type registry are reachable (nothing else of an object is exposed to data).
// A member is looked up among the registered fields, then the registered properties, from the most basic
// ancestor type down to the object's own type, so an ancestor's member wins over a lower one of the same
// name. Values travel as JSON, in the registry's field encoding.

#include "engine/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orvel
{
class Component;
}

namespace KorvaEngine::Extensions
{

/// An object whose members are reached by name: the instance, its registered type and how it reads in
/// messages.
struct MemberTarget
{
    MemberTarget() = default;
    /// A component (its registered type; none for a component of an unregistered type).
    MemberTarget(Orvel::Component* component);
    /// Any object of a registered type T.
    template <typename T> static MemberTarget Of(T& object)
    {
        MemberTarget target;
        target.instance = &object;
        target.type = Orvel::TypeRegistry::Instance().Find(typeid(T));
        target.description = target.type ? target.type->name : std::string("<unregistered type>");
        return target;
    }

    bool IsNone() const { return instance == nullptr || type == nullptr; }

    void* instance = nullptr;
    const Orvel::TypeInfo* type = nullptr;
    std::string description = "<none>";
};

using DMatchMember = std::function<bool(const Orvel::FieldInfo& member)>;
using DSetMemberValue = std::function<bool(const nlohmann::json& value, std::string& err)>;
using DOnMemberError = std::function<void(const std::string& message)>;

/// The registered member of that name (fields first, then properties; ancestors first), or null.
const Orvel::FieldInfo* FindFieldOrProperty(const Orvel::TypeInfo& type, std::string_view name);

/// True when a field of that name exists (and passes isMatchField when given), else when a property does
/// (and passes isMatchProperty).
bool HasFieldOrProperty(const MemberTarget& target, std::string_view name,
                        const DMatchMember& isMatchField = {}, const DMatchMember& isMatchProperty = {});
bool HasFieldOrProperty(const Orvel::TypeInfo& targetType, std::string_view name,
                        const DMatchMember& isMatchField = {}, const DMatchMember& isMatchProperty = {});
/// True when a field or property of that name has exactly the member type typeName ("float", "list<int>").
bool HasFieldOrProperty(const Orvel::TypeInfo& targetType, std::string_view name, std::string_view typeName);

/// The member's current value; none when there is no such member (with the error line
/// "Property \"name\" not found on target!" when logErrorIfNotFound).
std::optional<nlohmann::json> GetFieldOrProperty(const MemberTarget& target, std::string_view name,
                                                 bool logErrorIfNotFound = true);
/// The member's declared type name; none when there is no such member (with the error line
/// "Property \"name\" not found on type T!" when logErrorIfNotFound).
std::optional<std::string> GetFieldOrPropertyType(const MemberTarget& target, std::string_view name,
                                                  bool logErrorIfNotFound = true);
std::optional<std::string> GetFieldOrPropertyType(const Orvel::TypeInfo& targetType, std::string_view name,
                                                  bool logErrorIfNotFound = true);
/// Sets the member through SetMember. False when there is no such member ("Property \"name\" not found
/// on target!" when logErrorIfNotFound) or the value does not fit it (an error line); nothing changes then.
bool SetFieldOrProperty(const MemberTarget& target, std::string_view name, const nlohmann::json& value,
                        bool logErrorIfNotFound = true);
/// Stores value through setMember. An array value goes only to a list member (whose contents it
/// replaces) or to a member stored as an array of numbers (vectors, colours, rotations); for any other
/// member it is refused with "Member is not array/list!" through onError. False on any failure.
bool SetMember(const std::string& memberType, const DSetMemberValue& setMember, const nlohmann::json& value,
               const DOnMemberError& onError);

// Member values that are lists (JSON arrays). For other values: false, 0, none and nothing.
bool IsArrayOrList(const nlohmann::json& value);
int GetArrayOrListSize(const nlohmann::json& value);
const nlohmann::json* GetArrayOrListElement(const nlohmann::json& value, int index);
/// Replaces one element; false when value is not a list or index is out of range.
bool SetArrayOrListElement(nlohmann::json& value, int index, const nlohmann::json& element);
/// The element type of a list member type ("list<float>" gives "float"); none otherwise.
std::optional<std::string> GetArrayOrListElementType(std::string_view arrayListType);

} // namespace KorvaEngine::Extensions
