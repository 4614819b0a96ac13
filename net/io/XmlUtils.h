#pragma once
// Finding, adding, setting and removing the child elements of an XML element (pugixml's document
// model). A null node stands for none; creating a child that cannot be made (under a null parent)
// gives a null node and the error line "Failed to create child element".

#include <pugixml.hpp>

#include <functional>
#include <string>

class XmlUtils
{
public:
    static constexpr const char* LOG_TAG = "[XmlUtils] ";

    using DMatch = std::function<bool(const pugi::xml_node& element)>;
    using DSetAction = std::function<void(pugi::xml_node& element)>;
    /// Makes and attaches a new child of the parent; returns it (a null node when it could not).
    using DCreate = std::function<pugi::xml_node(pugi::xml_node& parent)>;

    /// The first child element that match accepts (the first child element when match is none).
    static pugi::xml_node FindXmlChild(const pugi::xml_node& parentElem, const DMatch& match = {});
    /// Follows a path of element names split at "/" and "\" (names compared ignoring letter case, empty
    /// parts skipped); the parent itself for an empty path; a null node when a step finds nothing.
    static pugi::xml_node FindXmlElement(const pugi::xml_node& parentElem, const std::string& elementPath);

    /// The first child element named exactly childName, appended when there is none, with setAction
    /// applied to it.
    static pugi::xml_node SetXmlChild(pugi::xml_node parentElem, const std::string& childName,
                                      const DSetAction& setAction = {});
    static pugi::xml_node SetXmlChild(pugi::xml_node parentElem, const DMatch& find, const DCreate& create,
                                      const DSetAction& setAction = {});
    /// Always appends a new child element with that name and applies setAction to it.
    static pugi::xml_node AddXmlChild(pugi::xml_node parentElem, const std::string& childName,
                                      const DSetAction& setAction = {});
    static pugi::xml_node AddXmlChild(pugi::xml_node parentElem, const DCreate& create,
                                      const DSetAction& setAction = {});
    /// Removes the first matching child element; false when there was none.
    static bool RemoveXmlChild(pugi::xml_node parentElem, const std::string& childName);
    static bool RemoveXmlChild(pugi::xml_node parentElem, const DMatch& find);

private:
    static pugi::xml_node Created(pugi::xml_node child, const DSetAction& setAction);
};
