#pragma once
// Reads a JSON text as a sequence of tokens (object and array starts and ends, property names and plain
// values), for building value trees token by token. The whole text is checked when the reader is made:
// a text that is not JSON, ends early or nests deeper than MAX_DEPTH has an error, and its tokens stop
// where the problem was found.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class JsonTokenReader
{
public:
    using Json = nlohmann::json;

    enum class EJsonToken
    {
        NONE = 0,
        OBJECT_START,
        PROPERTY_NAME,
        OBJECT_END,
        ARRAY_START,
        ARRAY_END,
        INT,    // a whole number that fits 32 bits
        LONG,   // a larger whole number
        DOUBLE, // a number with a fraction or an exponent
        STRING,
        BOOLEAN,
        NULL_TOKEN, // `null`; its name is "Null"
    };

    /// Deepest nesting of objects and arrays a text may have.
    static constexpr int MAX_DEPTH = 64;

    explicit JsonTokenReader(std::string_view text);

    /// Moves to the next token; false once every token has been read.
    bool Read();
    EJsonToken _pToken() const;
    /// The current token's value: the name of a property, or the plain value (null otherwise).
    const Json& _pValue() const;

    /// Why the text is not a complete JSON value (empty when it is).
    const std::string& _pError() const { return _error; }
    bool _pHasError() const { return !_error.empty(); }

    /// True when the text is one complete JSON value within the nesting limit; else false with the reason.
    static bool Validate(std::string_view text, std::string* error = nullptr);
    static const char* TokenName(EJsonToken token);

private:
    struct Token
    {
        EJsonToken kind;
        Json value;
    };

    std::vector<Token> _tokens;
    std::size_t _next = 0;
    std::string _error;
};
