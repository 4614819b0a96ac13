/*
 * Looks up, reads and writes registered fields and properties by name, with values carried as
 * JSON. A MemberTarget joins a component's type, its instance pointer and a description for error
 * lines; the lookup walks the type's ancestors, and the member's own get or set then works on the
 * instance. SetFieldOrProperty passes its write through SetMember, which checks the value's shape
 * before the setter runs and reports failures through a callback. The array helpers at the end
 * work on plain JSON values and on type names of the form "list<...>", independent of any
 * component.
 */
#include "core/extensions/ExtensionsMembers.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace KorvaEngine::Extensions
{
namespace
{
// The registered types from the most basic ancestor down to type.
std::vector<const Orvel::TypeInfo*> AncestorsFirst(const Orvel::TypeInfo& type)
{
    // Inserting at the front reverses the walk: for C derived from B derived from A, the chain is
    // A, B, C.
    std::vector<const Orvel::TypeInfo*> chain;
    for (const Orvel::TypeInfo* t = &type; t; t = t->Base())
        chain.insert(chain.begin(), t);
    return chain;
}

// Since ancestors come first, a name registered in both a base and a derived type resolves to the
// base's entry. The result points into the type's own field list, not into the temporary chain, so
// it stays valid after the return.
const Orvel::FieldInfo* FindMember(const Orvel::TypeInfo& type, std::string_view name, bool wantProperty)
{
    for (const Orvel::TypeInfo* t : AncestorsFirst(type))
        for (const Orvel::FieldInfo& field : t->fields)
            if (field.isProperty == wantProperty && field.name == name)
                return &field;
    return nullptr;
}

bool HasMember(const Orvel::TypeInfo& type, std::string_view name, const DMatchMember& isMatchField,
               const DMatchMember& isMatchProperty)
{
    // A field turned down by its predicate does not end the search; a property of the same name
    // still gets its chance. An empty predicate accepts any member.
    if (const Orvel::FieldInfo* field = FindMember(type, name, false))
        if (!isMatchField || isMatchField(*field))
            return true;
    if (const Orvel::FieldInfo* property = FindMember(type, name, true))
        return !isMatchProperty || isMatchProperty(*property);
    return false;
}

void LogNotFound(std::string_view name, const std::string& where)
{
    Orvel::LogError("Property \"" + std::string(name) + "\" not found on " + where + "!");
}

// Fixed-size numeric values that the field encoding writes as arrays.
bool IsStoredAsNumberArray(const std::string& memberType)
{
    return memberType == "vec2" || memberType == "vec3" || memberType == "vec4" || memberType == "quat";
}

bool IsListType(std::string_view memberType)
{
    // The prefix test runs first and ensures the text is not empty before back() is called. The
    // shortest name accepted is "list<>".
    return memberType.rfind("list<", 0) == 0 && memberType.back() == '>';
}

// Member setters decode object paths through a load context; a value set from data has no file around
// it, so paths are searched from the scene's roots.
class DataLoadContext : public Orvel::LoadContext
{
public:
    Orvel::GameObject* ResolveObject(const std::string& path) override
    {
        Orvel::Scene* scene = Orvel::Scene::Current();
        return scene ? scene->Find(path) : nullptr;
    }
    const std::string& FileName() const override { return _name; }

private:
    std::string _name = "<data>";
};
} // namespace

MemberTarget::MemberTarget(Orvel::Component* component)
{
    if (!component)
        return;
    type = component->Type();
    // This is the pointer that the members' get and set receive. Without a type or converter it
    // stays null, yet the description is still filled in for error lines.
    instance = type && type->fromComponent ? type->fromComponent(component) : nullptr;
    description = component->Name() + " (" + (type ? type->name : std::string("<unregistered type>")) + ")";
}

const Orvel::FieldInfo* FindFieldOrProperty(const Orvel::TypeInfo& type, std::string_view name)
{
    // Fields are searched through the whole ancestor chain before any property, so a field in a
    // derived type wins over a property of the same name in a base.
    if (const Orvel::FieldInfo* field = FindMember(type, name, false))
        return field;
    return FindMember(type, name, true);
}

bool HasFieldOrProperty(const MemberTarget& target, std::string_view name, const DMatchMember& isMatchField,
                        const DMatchMember& isMatchProperty)
{
    return !target.IsNone() && HasMember(*target.type, name, isMatchField, isMatchProperty);
}

bool HasFieldOrProperty(const Orvel::TypeInfo& targetType, std::string_view name,
                        const DMatchMember& isMatchField, const DMatchMember& isMatchProperty)
{
    return HasMember(targetType, name, isMatchField, isMatchProperty);
}

bool HasFieldOrProperty(const Orvel::TypeInfo& targetType, std::string_view name, std::string_view typeName)
{
    // One predicate serves both kinds, so a field of another type does not hide a property whose
    // type matches.
    const auto isOfType = [typeName](const Orvel::FieldInfo& member) { return member.typeName == typeName; };
    return HasMember(targetType, name, isOfType, isOfType);
}

std::optional<nlohmann::json> GetFieldOrProperty(const MemberTarget& target, std::string_view name,
                                                 bool logErrorIfNotFound)
{
    const Orvel::FieldInfo* member = target.IsNone() ? nullptr : FindFieldOrProperty(*target.type, name);
    // A member that exists but has no getter is reported in the same way as a missing one.
    if (!member || !member->get)
    {
        if (logErrorIfNotFound)
            LogNotFound(name, target.description);
        return std::nullopt;
    }
    return member->get(target.instance);
}

std::optional<std::string> GetFieldOrPropertyType(const Orvel::TypeInfo& targetType, std::string_view name,
                                                  bool logErrorIfNotFound)
{
    if (const Orvel::FieldInfo* member = FindFieldOrProperty(targetType, name))
        return member->typeName;
    if (logErrorIfNotFound)
        LogNotFound(name, "type " + targetType.name);
    return std::nullopt;
}

std::optional<std::string> GetFieldOrPropertyType(const MemberTarget& target, std::string_view name,
                                                  bool logErrorIfNotFound)
{
    // Only the type is needed to name a member's type, so no instance is required here.
    if (target.type)
        return GetFieldOrPropertyType(*target.type, name, logErrorIfNotFound);
    if (logErrorIfNotFound)
        LogNotFound(name, "type " + target.description);
    return std::nullopt;
}

bool SetFieldOrProperty(const MemberTarget& target, std::string_view name, const nlohmann::json& value,
                        bool logErrorIfNotFound)
{
    const Orvel::FieldInfo* member = target.IsNone() ? nullptr : FindFieldOrProperty(*target.type, name);
    if (!member || !member->set)
    {
        if (logErrorIfNotFound)
            LogNotFound(name, target.description);
        return false;
    }
    // The context lives on this stack frame. That is enough because SetMember calls the setter
    // before it returns, which also keeps the reference captures below valid.
    DataLoadContext context;
    return SetMember(
        member->typeName,
        [&](const nlohmann::json& v, std::string& err)
        { return member->set(target.instance, v, context, err); },
        value,
        [&](const std::string& message)
        {
            Orvel::LogError("SetFieldOrProperty: \"" + std::string(name) + "\" on " + target.description +
                            ": " + message);
        });
}

bool SetMember(const std::string& memberType, const DSetMemberValue& setMember, const nlohmann::json& value,
               const DOnMemberError& onError)
{
    const auto fail = [&](const std::string& message)
    {
        if (onError)
            onError(message);
        return false;
    };
    if (!setMember)
        return fail("No setter");
    // An array is accepted only for list types and the vector-like ones: [1, 2, 3] passes on to
    // the setter of a "vec3", but is refused for a "float" without calling it. Values that are not
    // arrays are left for the setter to judge.
    if (value.is_array() && !IsListType(memberType) && !IsStoredAsNumberArray(memberType))
        return fail("Member is not array/list!");
    std::string err;
    // A setter may fail without giving a reason; the general message then makes sure the callback
    // still gets some text.
    if (!setMember(value, err))
        return fail(err.empty() ? std::string("The value does not fit the member") : err);
    return true;
}

bool IsArrayOrList(const nlohmann::json& value)
{
    return value.is_array();
}

int GetArrayOrListSize(const nlohmann::json& value)
{
    return value.is_array() ? static_cast<int>(value.size()) : 0;
}

const nlohmann::json* GetArrayOrListElement(const nlohmann::json& value, int index)
{
    // The bounds are checked here because the library's const operator[] does not allow an index
    // past the end. The returned pointer refers into value, so changing the array can invalidate
    // it.
    if (!value.is_array() || index < 0 || static_cast<std::size_t>(index) >= value.size())
        return nullptr;
    return &value[static_cast<std::size_t>(index)];
}

bool SetArrayOrListElement(nlohmann::json& value, int index, const nlohmann::json& element)
{
    if (!value.is_array() || index < 0 || static_cast<std::size_t>(index) >= value.size())
        return false;
    // Only existing elements are replaced. Without the check above, an index at or past the end
    // would make the library grow the array and fill the gap with nulls.
    value[static_cast<std::size_t>(index)] = element;
    return true;
}

std::optional<std::string> GetArrayOrListElementType(std::string_view arrayListType)
{
    if (!IsListType(arrayListType))
        return std::nullopt;
    // "list<" takes 5 characters and ">" one more, hence the 5 and the 6: "list<int>" has 9
    // characters, so 3 are taken from position 5, giving "int". A nested "list<list<int>>" loses
    // only its outer layer.
    return std::string(arrayListType.substr(5, arrayListType.size() - 6));
}

} // namespace KorvaEngine::Extensions
