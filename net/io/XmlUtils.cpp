/*
 * Finds and edits child elements through pugixml node handles, so changes act directly on the
 * document. The overloads that take a name wrap it in a matcher or a creator and pass it to the
 * general ones. Setting falls back to adding when the search finds nothing, and adding ends in
 * Created, which logs a failure or runs the action. Path look-up ignores letter case, while
 * setting and removing by name compare exactly.
 */
#include "net/io/XmlUtils.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cstring>

namespace
{
bool SameNameIgnoringCase(const char* a, const std::string& b)
{
    // Equal lengths let the loop index both texts by the size of one.
    if (std::strlen(a) != b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

XmlUtils::DMatch NamedExactly(const std::string& name)
{
    // The name is captured by copy, so the matcher does not depend on the argument's lifetime.
    return [name](const pugi::xml_node& element) { return name == element.name(); };
}

pugi::xml_node AppendNamed(pugi::xml_node& parent, const std::string& name)
{
    return parent.append_child(name.c_str());
}
} // namespace

pugi::xml_node XmlUtils::FindXmlChild(const pugi::xml_node& parentElem, const DMatch& match)
{
    // Text and comment nodes are passed over; a null parent has no first child, so the loop ends
    // at once.
    for (pugi::xml_node child = parentElem.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && (!match || match(child)))
            return child;
    return {};
}

pugi::xml_node XmlUtils::FindXmlElement(const pugi::xml_node& parentElem, const std::string& elementPath)
{
    pugi::xml_node current = parentElem;
    std::size_t start = 0;
    // The start may equal the size: for "a/" the second pass reads an empty part at index 2, skips
    // it and ends. A failed step makes the current node null and stops the walk.
    while (current && start <= elementPath.size())
    {
        std::size_t end = elementPath.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = elementPath.size();
        const std::string part = elementPath.substr(start, end - start);
        if (!part.empty())
            current = FindXmlChild(current, [&part](const pugi::xml_node& element)
                                   { return SameNameIgnoringCase(element.name(), part); });
        start = end + 1;
    }
    return current;
}

pugi::xml_node XmlUtils::SetXmlChild(pugi::xml_node parentElem, const std::string& childName,
                                     const DSetAction& setAction)
{
    return SetXmlChild(
        parentElem, NamedExactly(childName),
        [&childName](pugi::xml_node& parent) { return AppendNamed(parent, childName); }, setAction);
}

pugi::xml_node XmlUtils::SetXmlChild(pugi::xml_node parentElem, const DMatch& find, const DCreate& create,
                                     const DSetAction& setAction)
{
    pugi::xml_node child = FindXmlChild(parentElem, find);
    // The action runs once on either route. If find does not accept what create makes, the next
    // call adds another child.
    if (!child)
        return AddXmlChild(parentElem, create, setAction);
    if (setAction)
        setAction(child);
    return child;
}

pugi::xml_node XmlUtils::AddXmlChild(pugi::xml_node parentElem, const std::string& childName,
                                     const DSetAction& setAction)
{
    return AddXmlChild(
        parentElem, [&childName](pugi::xml_node& parent) { return AppendNamed(parent, childName); },
        setAction);
}

pugi::xml_node XmlUtils::AddXmlChild(pugi::xml_node parentElem, const DCreate& create,
                                     const DSetAction& setAction)
{
    // The creator is tested as well as the parent, because calling an empty std::function throws.
    pugi::xml_node child = parentElem && create ? create(parentElem) : pugi::xml_node();
    return Created(child, setAction);
}

bool XmlUtils::RemoveXmlChild(pugi::xml_node parentElem, const std::string& childName)
{
    return RemoveXmlChild(parentElem, NamedExactly(childName));
}

bool XmlUtils::RemoveXmlChild(pugi::xml_node parentElem, const DMatch& find)
{
    pugi::xml_node child = FindXmlChild(parentElem, find);
    // With several matches only the first goes; when there is none, the removal is not attempted.
    return child && parentElem.remove_child(child);
}

pugi::xml_node XmlUtils::Created(pugi::xml_node child, const DSetAction& setAction)
{
    if (!child)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Failed to create child element");
        return {};
    }
    if (setAction)
        setAction(child);
    return child;
}
