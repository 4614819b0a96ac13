/*
 * Turns page text into a JSON value and reads single members from it without trusting their
 * presence or type. Parse runs its cheap checks first, from empty to size to nesting, and the JSON
 * parser sees only text that passed them. The readers then take the parsed value and return none
 * for a missing or wrongly typed member, so callers need no type checks of their own.
 */
#include "services/social/PageAnswer.h"

#include <limits>

namespace PageAnswer
{
namespace
{
// The deepest nesting of the text's arrays and objects (brackets inside strings do not count); stops
// counting once past `limit`.
int NestingDepth(std::string_view text, int limit)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and brackets after it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // The new maximum is stored before it is compared. With a limit of 32, the 33rd open
            // bracket returns 33 at once, which Parse refuses, while a depth of exactly 32 passes.
            if (++depth > deepest && (deepest = depth) > limit)
                return deepest;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}
} // namespace

std::optional<Orvel::Json::Value> Parse(std::string_view text, std::string& reason)
{
    if (text.empty())
    {
        reason = "empty text";
        return std::nullopt;
    }
    if (text.size() > MAX_TEXT_BYTES)
    {
        reason = "longer than " + std::to_string(MAX_TEXT_BYTES) + " bytes";
        return std::nullopt;
    }
    if (NestingDepth(text, MAX_DEPTH) > MAX_DEPTH)
    {
        reason = "nested deeper than " + std::to_string(MAX_DEPTH);
        return std::nullopt;
    }
    std::string error;
    std::optional<Orvel::Json::Value> value = Orvel::Json::Parse(text, &error);
    // The parser's own message stays in the local error; the caller gets only these fixed words.
    if (!value)
        reason = "not JSON";
    return value;
}

std::optional<int> RequestId(const Orvel::Json::Value& answer)
{
    if (!answer.is_object())
        return std::nullopt;
    const auto found = answer.find("requestID");
    if (found == answer.end() || !found->is_number_integer())
        return std::nullopt;
    // The range is checked in the stored signedness before narrowing. Without it 4294967297 would
    // typically become 1 and could pass for the answer to request 1.
    if (found->is_number_unsigned())
    {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::string> Text(const Orvel::Json::Value& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<bool> Bool(const Orvel::Json::Value& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

} // namespace PageAnswer
