#pragma once
// XML reading and writing for the framework, on pugixml's document model.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace Orvel
{

class Xml
{
public:
    /// Replaces the document's content with the parsed text; false when it is not well-formed XML (one
    /// warning line, or the reason in `error`), leaving the document empty.
    static bool Parse(std::string_view text, pugi::xml_document& document, std::string* error = nullptr);
    /// The node (a document or one element) as text, indented with tabs when `pretty`.
    static std::string Write(const pugi::xml_node& node, bool pretty = true);
};

} // namespace Orvel
