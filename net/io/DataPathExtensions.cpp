/*
 * Resolves a data path one element at a time against a registered object, a JSON value or a type.
 * For an object, the first element is fetched through the member registry as JSON and the rest is
 * walked inside that JSON; a JSON root is walked from its first element. Reads and writes share
 * one stepping helper, so they reach the same places. Type lookup follows type names alone and
 * needs no object.
 */
#include "net/io/DataPathExtensions.h"

namespace KorvaEngine::DataPathExtensions
{
namespace
{
// One step inside a JSON value, or null when it is not possible.
const nlohmann::json* StepInto(const nlohmann::json& value, const std::string& element,
                               std::optional<int> index)
{
    // An index decides the case alone; the element text is then not looked up as a key.
    if (index)
        return Extensions::GetArrayOrListElement(value, *index);
    if (!value.is_object())
        return nullptr;
    auto it = value.find(element);
    return it == value.end() ? nullptr : &*it;
}

nlohmann::json* StepInto(nlohmann::json& value, const std::string& element, std::optional<int> index)
{
    // Casting const away is allowed because value came in non-const and the result points into it.
    return const_cast<nlohmann::json*>(StepInto(static_cast<const nlohmann::json&>(value), element, index));
}

// Walks the elements [first, end) from value; null when a step is not possible.
const nlohmann::json* Walk(const nlohmann::json& value, const IDataPathReadOnly& path, std::size_t first,
                           std::size_t end)
{
    // With first equal to end no step is taken and value itself comes back, so a one-element path
    // yields the whole member.
    const nlohmann::json* current = &value;
    for (std::size_t i = first; i < end && current; ++i)
        current = StepInto(*current, path._pElements()[i], path._pIndices()[i]);
    return current;
}

// Replaces what the elements [first, end) name inside value; false when a step is not possible.
bool Replace(nlohmann::json& value, const IDataPathReadOnly& path, std::size_t first,
             const nlohmann::json& newValue)
{
    const std::size_t count = path._pElements().size();
    // Stops one step early to get the holder of the last element; callers must leave at least one
    // element from first on.
    nlohmann::json* parent = const_cast<nlohmann::json*>(Walk(value, path, first, count - 1));
    if (!parent)
        return false;
    // Only an existing place is found: "a.b" on {"a":{}} reaches the inner object, finds no key b
    // and is refused, not added.
    nlohmann::json* target = StepInto(*parent, path._pElements()[count - 1], path._pIndices()[count - 1]);
    if (!target)
        return false;
    *target = newValue;
    return true;
}
} // namespace

std::optional<nlohmann::json> GetValue(const IDataPathReadOnly& dataPath,
                                       const Extensions::MemberTarget& rootObject)
{
    const auto& elements = dataPath._pElements();
    // The empty test must come first because position 0 is read next. A path starting with a list
    // position cannot name a member of an object.
    if (elements.empty() || dataPath._pIndices()[0] || rootObject.IsNone())
        return std::nullopt;
    std::optional<nlohmann::json> member = Extensions::GetFieldOrProperty(rootObject, elements[0], false);
    if (!member)
        return std::nullopt;
    const nlohmann::json* found = Walk(*member, dataPath, 1, elements.size());
    // found points into the local member, so the value is copied out before that goes away.
    return found ? std::optional<nlohmann::json>(*found) : std::nullopt;
}

std::optional<nlohmann::json> GetValue(const IDataPathReadOnly& dataPath, const nlohmann::json& rootObject)
{
    if (dataPath._pElements().empty())
        return std::nullopt;
    const nlohmann::json* found = Walk(rootObject, dataPath, 0, dataPath._pElements().size());
    return found ? std::optional<nlohmann::json>(*found) : std::nullopt;
}

bool SetValue(const IDataPathReadOnly& dataPath, const Extensions::MemberTarget& rootObject,
              const nlohmann::json& newValue)
{
    const auto& elements = dataPath._pElements();
    if (elements.empty() || dataPath._pIndices()[0] || rootObject.IsNone())
        return false;
    if (elements.size() == 1)
        return Extensions::HasFieldOrProperty(rootObject, elements[0]) &&
               Extensions::SetFieldOrProperty(rootObject, elements[0], newValue);
    // A deeper place: change a copy of the member's value and store it back whole, so a value the member
    // refuses leaves it as it was.
    std::optional<nlohmann::json> member = Extensions::GetFieldOrProperty(rootObject, elements[0], false);
    if (!member || !Replace(*member, dataPath, 1, newValue))
        return false;
    return Extensions::SetFieldOrProperty(rootObject, elements[0], *member);
}

bool SetValue(const IDataPathReadOnly& dataPath, nlohmann::json& rootObject, const nlohmann::json& newValue)
{
    if (dataPath._pElements().empty())
        return false;
    return Replace(rootObject, dataPath, 0, newValue);
}

std::optional<std::string> GetType(const IDataPathReadOnly& dataPath, const Orvel::TypeInfo& rootType)
{
    const auto& elements = dataPath._pElements();
    const auto& indices = dataPath._pIndices();
    if (elements.empty())
        return std::nullopt;
    std::optional<std::string> current;
    const Orvel::TypeInfo* currentType = &rootType;
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        if (indices[i])
        {
            // A list position needs a list type from an earlier step; the root type cannot supply
            // one.
            if (!current)
                return std::nullopt;
            current = Extensions::GetArrayOrListElementType(*current);
        }
        else
        {
            if (!currentType)
                return std::nullopt;
            current = Extensions::GetFieldOrPropertyType(*currentType, elements[i], false);
        }
        if (!current)
            return std::nullopt;
        // May be null for a type the registry does not hold; that only ends the walk if a named
        // member follows, since list positions work from the type's text.
        currentType = Orvel::TypeRegistry::Instance().Find(*current);
    }
    return current;
}

} // namespace KorvaEngine::DataPathExtensions
