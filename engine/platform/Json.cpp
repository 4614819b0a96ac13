/*
 * Turns JSON text into values and back through nlohmann::json, catching its parse exceptions so
 * that callers get an empty optional instead.
 */
#include "engine/platform/Json.h"

#include "engine/core/Log.h"

namespace Orvel
{

std::optional<Json::Value> Json::Parse(std::string_view text, std::string* error)
{
    try
    {
        return Value::parse(text.begin(), text.end());
    }
    catch (const Value::exception& e)
    {
        const std::string message = std::string("Failed to parse JSON: ") + e.what();
        if (error != nullptr)
            *error = message;
        else
            LogWarning("[Json] " + message);
        return std::nullopt;
    }
}

std::string Json::Write(const Value& value, int indent)
{
    // The default strict handler would throw on invalid UTF-8; this one writes U+FFFD in its
    // place.
    return value.dump(indent, ' ', false, Value::error_handler_t::replace);
}

} // namespace Orvel
