#pragma once
// Scans an arithmetic expression text and reports each token through callbacks: numbers, operators,
// brackets and function entries, variables and argument separators. Numbers are read without regard to
// the locale ("." is the decimal point). Stateless; safe from any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaEngine
{

class SimpleMathParser
{
public:
    /// Bit flags.
    enum EParseOptions : unsigned
    {
        NONE = 0,
        /// An operand directly after an operand is multiplied with it (2x, 3(4), (1)(2)).
        IMPLICIT_MULTIPLICATION = 1,
        /// Every variable is one letter; longer runs of letters are split unless they name a function.
        SINGLE_LETTER_VARIABLES = 2,
        ALGEBRA = 3,
        PROGRAM = 0,
    };

    using DOnNumber = std::function<void(std::string_view text, float value)>;
    /// Arity 0 for a two-operand operator, -1 for a prefix operator.
    using DOnOperator = std::function<void(std::string_view text, int arity)>;
    /// The function's name, or none for a plain bracket.
    using DOnOpenParenthesis = std::function<void(const std::optional<std::string>& functionName)>;
    using DOnCloseParenthesis = std::function<void()>;
    using DOnVariable = std::function<void(std::string_view name)>;
    using DOnSeparator = std::function<void()>;
    /// The index where scanning stopped (in the text without white space when it had spaces).
    using DOnEnd = std::function<void(int index)>;

    /// Scans the whole text; false at the first character that fits nowhere. When the text holds a space,
    /// every run of white space is removed first. Callbacks may be empty.
    static bool ParseExpression(std::string_view expr, const DOnNumber& onNumber,
                                const DOnOperator& onOperator, const DOnOpenParenthesis& onOpenParenthesis,
                                const DOnCloseParenthesis& onCloseParenthesis, const DOnVariable& onVariable,
                                const DOnSeparator& onSeparator, const DOnEnd& onEnd,
                                EParseOptions parseOptions = NONE);

    /// An optional "-", then digits with at most one "." (at least one digit). False: length and value 0.
    static bool IsNumber(std::string_view str, int start, int& length, float& value);
    /// Where an operand is expected only the prefix "-" (arity -1); else one of + - * / ^ % (arity 0).
    static bool IsOperator(std::string_view str, int start, bool isExpectingInfixOrPostfix, int& length,
                           int& arity);
    /// A letter (or "_" unless single-letter variables) and then letters, digits and "_"; a function when
    /// "(" follows. False: length 0, name empty, not a function.
    static bool IsName(std::string_view str, int start, int& length, std::string& name, bool& isFunction,
                       EParseOptions options);
};

constexpr SimpleMathParser::EParseOptions operator|(SimpleMathParser::EParseOptions a,
                                                    SimpleMathParser::EParseOptions b)
{
    return static_cast<SimpleMathParser::EParseOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

} // namespace KorvaEngine
