/*
 * Turns a JSON text into a flat token list in one pass, then steps through that list with a
 * cursor. The constructor runs the nlohmann SAX parser, whose callbacks append kind and value
 * pairs, and moves the pairs into the reader. Validate runs the same parse with no list to fill,
 * so both accept the same texts. A callback that returns false ends the parse, and the tokens
 * stored up to then remain.
 */
#include "startup/JsonTokenReader.h"

#include <climits>
#include <cstdint>

namespace
{
// Receives the parser's events; stores them as tokens unless only checking, and stops the parse when the
// nesting gets too deep.
class TokenSink
{
public:
    using Json = nlohmann::json;
    using Kind = JsonTokenReader::EJsonToken;

    // A null token list means check only. The error string is held by reference, so it must
    // outlive the sink.
    TokenSink(std::vector<std::pair<Kind, Json>>* tokens, std::string& error) : _tokens(tokens), _error(error)
    {
    }

    bool null() { return Add(Kind::NULL_TOKEN, nullptr); }
    bool boolean(bool value) { return Add(Kind::BOOLEAN, value); }
    bool number_integer(Json::number_integer_t value)
    {
        // The parser sends negative whole numbers here: -2147483648 is still INT, -2147483649 is
        // LONG.
        return Add(value >= INT_MIN && value <= INT_MAX ? Kind::INT : Kind::LONG, value);
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        // Whole numbers from zero up arrive here: 2147483647 is INT, 2147483648 is LONG.
        return Add(value <= static_cast<std::uint64_t>(INT_MAX) ? Kind::INT : Kind::LONG, value);
    }
    bool number_float(Json::number_float_t value, const std::string& /*text*/)
    {
        // A whole number too large for 64 bits also arrives here, so it becomes a DOUBLE.
        return Add(Kind::DOUBLE, value);
    }
    bool string(std::string& value) { return Add(Kind::STRING, std::move(value)); }
    bool binary(Json::binary_t& /*value*/)
    {
        _error = "binary values are not JSON";
        return false;
    }
    // Enter runs first, so an object that is too deep leaves no start token.
    bool start_object(std::size_t /*elements*/) { return Enter() && Add(Kind::OBJECT_START, nullptr); }
    bool key(std::string& name) { return Add(Kind::PROPERTY_NAME, std::move(name)); }
    bool end_object()
    {
        // Leaving a level gives its depth back, so siblings do not add up: "[{},{}]" reaches depth
        // 2, not 3.
        --_depth;
        return Add(Kind::OBJECT_END, nullptr);
    }
    bool start_array(std::size_t /*elements*/) { return Enter() && Add(Kind::ARRAY_START, nullptr); }
    bool end_array()
    {
        --_depth;
        return Add(Kind::ARRAY_END, nullptr);
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& e)
    {
        _error = e.what();
        return false;
    }

private:
    bool Enter()
    {
        // The outermost object or array counts as 1, so 64 levels pass and the 65th stops the
        // parse.
        if (++_depth <= JsonTokenReader::MAX_DEPTH)
            return true;
        _error = "nested deeper than " + std::to_string(JsonTokenReader::MAX_DEPTH) + " levels";
        return false;
    }
    bool Add(Kind kind, Json value)
    {
        if (_tokens)
            _tokens->emplace_back(kind, std::move(value));
        return true;
    }

    std::vector<std::pair<Kind, Json>>* _tokens;
    std::string& _error;
    int _depth = 0;
};

bool Parse(std::string_view text, std::vector<std::pair<JsonTokenReader::EJsonToken, nlohmann::json>>* tokens,
           std::string& error)
{
    TokenSink sink(tokens, error);
    try
    {
        const bool ok = nlohmann::json::sax_parse(text, &sink);
        if (!ok && error.empty())
            error = "the text is not JSON";
        return ok && error.empty();
    }
    catch (const std::exception& e)
    {
        // An exception thrown while parsing or storing becomes the error text and does not reach
        // the caller.
        error = e.what();
        return false;
    }
}
} // namespace

JsonTokenReader::JsonTokenReader(std::string_view text)
{
    std::vector<std::pair<EJsonToken, Json>> tokens;
    Parse(text, &tokens, _error);
    _tokens.reserve(tokens.size());
    for (auto& [kind, value] : tokens)
        _tokens.push_back(Token{kind, std::move(value)});
}

bool JsonTokenReader::Read()
{
    // _next is the current token's index plus one. With 3 tokens it is 0 before the first Read, 1
    // to 3 on a token, and 4 once Read has returned false, where further calls keep it.
    if (_next >= _tokens.size())
    {
        _next = _tokens.size() + 1;
        return false;
    }
    ++_next;
    return true;
}

JsonTokenReader::EJsonToken JsonTokenReader::_pToken() const
{
    return _next >= 1 && _next <= _tokens.size() ? _tokens[_next - 1].kind : EJsonToken::NONE;
}

const nlohmann::json& JsonTokenReader::_pValue() const
{
    // Static, so the returned reference stays valid when there is no current token.
    static const Json none;
    return _next >= 1 && _next <= _tokens.size() ? _tokens[_next - 1].value : none;
}

bool JsonTokenReader::Validate(std::string_view text, std::string* error)
{
    std::string reason;
    const bool ok = Parse(text, nullptr, reason);
    // Written on success too, which clears an old reason.
    if (error)
        *error = reason;
    return ok;
}

const char* JsonTokenReader::TokenName(EJsonToken token)
{
    switch (token)
    {
    case EJsonToken::NONE:
        return "None";
    case EJsonToken::OBJECT_START:
        return "ObjectStart";
    case EJsonToken::PROPERTY_NAME:
        return "PropertyName";
    case EJsonToken::OBJECT_END:
        return "ObjectEnd";
    case EJsonToken::ARRAY_START:
        return "ArrayStart";
    case EJsonToken::ARRAY_END:
        return "ArrayEnd";
    case EJsonToken::INT:
        return "Int";
    case EJsonToken::LONG:
        return "Long";
    case EJsonToken::DOUBLE:
        return "Double";
    case EJsonToken::STRING:
        return "String";
    case EJsonToken::BOOLEAN:
        return "Boolean";
    case EJsonToken::NULL_TOKEN:
        return "Null";
    }
    return "None";
}
