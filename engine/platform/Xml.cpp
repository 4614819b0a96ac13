/*
 * Wraps pugixml so that a parse yields a boolean with a message and printing yields a string.
 */
#include "engine/platform/Xml.h"

#include "engine/core/Log.h"

#include <sstream>

namespace Orvel
{

bool Xml::Parse(std::string_view text, pugi::xml_document& document, std::string* error)
{
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (result)
        return true;
    // A failed pugixml parse can leave the nodes read so far in the document.
    document.reset();
    const std::string message = std::string("Failed to parse XML at offset ") +
                                std::to_string(result.offset) + ": " + result.description();
    // The message goes to the caller or to the log, not to both.
    if (error != nullptr)
        *error = message;
    else
        LogWarning("[Xml] " + message);
    return false;
}

std::string Xml::Write(const pugi::xml_node& node, bool pretty)
{
    std::ostringstream out;
    node.print(out, "\t", pretty ? pugi::format_default : pugi::format_raw);
    return out.str();
}

} // namespace Orvel
