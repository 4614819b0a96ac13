/*
 * Builds a JSON value tree from a token reader by recursive descent. ToObject refuses broken text
 * and dispatches the top-level token, while ParseObject and ParseArray call each other for nested
 * values, each consuming tokens up to its own closing one. The result departs from plain JSON in
 * its handling of nulls and of texts without any property. The static _loadedAnything flag is
 * shared by the whole descent, so one text must be finished before another is begun.
 */
#include "startup/JsonMapperLite.h"

#include "engine/core/Log.h"

#include <string>

using EJsonToken = JsonTokenReader::EJsonToken;

namespace
{
constexpr const char* LOG_TAG = "[JsonMapperLite] ";

bool IsPlainValue(EJsonToken token)
{
    return token == EJsonToken::INT || token == EJsonToken::LONG || token == EJsonToken::DOUBLE ||
           token == EJsonToken::STRING || token == EJsonToken::BOOLEAN;
}
} // namespace

std::optional<JsonMapperLite::Json> JsonMapperLite::LoadJson(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    JsonTokenReader reader(text);
    return ToObject(reader);
}

std::optional<JsonMapperLite::Json> JsonMapperLite::ToObject(JsonTokenReader& reader)
{
    _loadedAnything = false;
    // A text cut short or broken would give a partial tree that looks whole: it is refused as a whole.
    if (reader._pHasError())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "The text is not complete JSON: " + reader._pError());
        return std::nullopt;
    }
    Json root;
    while (Next(reader))
    {
        switch (reader._pToken())
        {
        case EJsonToken::OBJECT_START:
            root = ParseObject(reader);
            break;
        case EJsonToken::ARRAY_START:
            ParseArray(reader, root);
            break;
        case EJsonToken::OBJECT_END:
            break;
        // A bare value such as 5 at the top level ends here: the root has to be an object or an
        // array.
        default:
            Orvel::LogError("Unexpected Token when reading JSONData");
            return std::nullopt;
        }
    }
    // Set when an object property is stored, at any depth. So {} and [1,2] give no tree, while
    // [{"a":1}] does.
    if (!_loadedAnything)
        return std::nullopt;
    return root;
}

JsonMapperLite::Json JsonMapperLite::ParseObject(JsonTokenReader& reader)
{
    Json value = Json::object();
    // Holds the latest property name until its value arrives. Nested objects have their own, so
    // the outer name survives the recursion.
    std::string name;
    while (Next(reader))
    {
        const EJsonToken token = reader._pToken();
        switch (token)
        {
        case EJsonToken::PROPERTY_NAME:
            name = reader._pValue().get<std::string>();
            // Skips the flag below, as a name alone is not yet a loaded value.
            continue;
        case EJsonToken::OBJECT_START:
            value[name] = ParseObject(reader);
            break;
        case EJsonToken::ARRAY_START:
        {
            Json array;
            ParseArray(reader, array);
            value[name] = std::move(array);
            break;
        }
        case EJsonToken::NULL_TOKEN:
            // A null property becomes the string "Null", so readers of the tree must test for that
            // text and not for a JSON null.
            value[name] = "Null";
            break;
        case EJsonToken::OBJECT_END:
            return value;
        default:
            if (!IsPlainValue(token))
            {
                Orvel::LogWarning(std::string("Unhandled Token: ") + JsonTokenReader::TokenName(token));
                continue;
            }
            value[name] = reader._pValue();
            break;
        }
        _loadedAnything = true;
    }
    return value;
}

void JsonMapperLite::ParseArray(JsonTokenReader& reader, Json& into)
{
    // Makes the value an array before any element is read, so [] stays an empty array instead of
    // null.
    into = Json::array();
    while (Next(reader))
    {
        const EJsonToken token = reader._pToken();
        if (token == EJsonToken::ARRAY_END)
            return;
        if (token == EJsonToken::OBJECT_START)
            into.push_back(ParseObject(reader));
        else if (token == EJsonToken::ARRAY_START)
        {
            Json array;
            ParseArray(reader, array);
            into.push_back(std::move(array));
        }
        else if (IsPlainValue(token))
            into.push_back(reader._pValue());
        // Anything else (a null included) is dropped.
    }
}

// Both parsers and ToObject advance through here, which lets one switch log every token read.
bool JsonMapperLite::Next(JsonTokenReader& reader)
{
    if (!reader.Read())
        return false;
    if constexpr (DO_DEBUG)
        Orvel::Log(std::string(LOG_TAG) + JsonTokenReader::TokenName(reader._pToken()));
    return true;
}
