/*
 * Scans an expression from left to right and reports each piece through callbacks, without
 * building or computing anything. One flag drives the scan: whether an operand or something that
 * follows an operand is due, which is what separates a prefix minus from a subtraction. The small
 * recognisers test a single position and return a length, and ParseExpression alone moves forward.
 * Matching brackets and giving operators a meaning are left to the callbacks.
 */
#include "core/expression/SimpleMathParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace KorvaEngine
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsWhiteSpace(char c)
{
    // isspace is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The decimal text (an optional "-", digits and at most one ".") as a float, independent of the locale.
float ReadDecimal(std::string_view text)
{
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The sign is taken off first and put back at the end, so the range handling below deals with
    // magnitudes only.
    const bool negative = !text.empty() && text.front() == '-';
    const auto [end, error] =
        std::from_chars(negative ? first + 1 : first, last, value, std::chars_format::fixed);
    // from_chars leaves value untouched in this case, so the digits decide: a 1 with 400 zeros
    // after it becomes infinity, and a point with 400 zeros before the 1 becomes 0.
    if (error == std::errc::result_out_of_range)
    {
        // Too large (any non-zero digit before the point) or too small to represent.
        bool large = false;
        for (const char* p = negative ? first + 1 : first; p < last && *p != '.'; ++p)
            large = large || (*p != '0');
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    (void)end;
    return static_cast<float>(negative ? -value : value);
}
} // namespace

// Reads an optional minus, digits and at most one point; start must not be negative. A second
// point ends the number, so 1.2.3 gives 1.2 with length 3.
bool SimpleMathParser::IsNumber(std::string_view str, int start, int& length, float& value)
{
    length = 0;
    value = 0.0f;
    const int size = static_cast<int>(str.size());
    int i = start;
    if (i < size && str[static_cast<std::size_t>(i)] == '-')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < size; ++i)
    {
        const char c = str[static_cast<std::size_t>(i)];
        if (IsDigit(c))
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    // A lone minus or point is no number, which lets the caller try the minus as a prefix
    // operator. Forms such as .5 and 5. pass.
    if (digits == 0)
        return false;
    length = i - start;
    value = ReadDecimal(str.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    return true;
}

bool SimpleMathParser::IsOperator(std::string_view str, int start, bool isExpectingInfixOrPostfix,
                                  int& length, int& arity)
{
    length = 0;
    arity = 0;
    if (start < 0 || start >= static_cast<int>(str.size()))
        return false;
    const char c = str[static_cast<std::size_t>(start)];
    // Where an operand is due only a minus is accepted, marked by arity -1. Infix operators report
    // arity 0, and a prefix plus is refused.
    if (!isExpectingInfixOrPostfix)
    {
        if (c != '-')
            return false;
        length = 1;
        arity = -1;
        return true;
    }
    if (c != '+' && c != '-' && c != '*' && c != '/' && c != '^' && c != '%')
        return false;
    length = 1;
    return true;
}

bool SimpleMathParser::IsName(std::string_view str, int start, int& length, std::string& name,
                              bool& isFunction, EParseOptions options)
{
    length = 0;
    name.clear();
    isFunction = false;
    const int size = static_cast<int>(str.size());
    if (start < 0 || start >= size)
        return false;
    const bool singleLetter = (options & SINGLE_LETTER_VARIABLES) != 0;
    const char first = str[static_cast<std::size_t>(start)];
    if (!IsLetter(first) && (singleLetter || first != '_'))
        return false;
    // Takes the longest run of letters, digits and underscores first, since only the character
    // after it tells a function from a variable.
    int end = start + 1;
    while (end < size)
    {
        const char c = str[static_cast<std::size_t>(end)];
        if (!IsLetter(c) && !IsDigit(c) && c != '_')
            break;
        ++end;
    }
    bool function = end < size && str[static_cast<std::size_t>(end)] == '(';
    // With single-letter variables, xy is cut to x and y is left for the next step, while sin(
    // stays whole. The full run before a bracket is the function's name, so xsin(x) calls xsin.
    if (singleLetter)
    {
        if (end - start == 1 && function && (options & IMPLICIT_MULTIPLICATION) != 0)
            function = false; // x(2) is x times 2
        else if (end - start > 1 && !function)
            end = start + 1;
    }
    length = end - start;
    name.assign(str.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
    isFunction = function;
    return true;
}

bool SimpleMathParser::ParseExpression(std::string_view expr, const DOnNumber& onNumber,
                                       const DOnOperator& onOperator,
                                       const DOnOpenParenthesis& onOpenParenthesis,
                                       const DOnCloseParenthesis& onCloseParenthesis,
                                       const DOnVariable& onVariable, const DOnSeparator& onSeparator,
                                       const DOnEnd& onEnd, EParseOptions parseOptions)
{
    // Declared out here because expr becomes a view of it for the rest of the scan. Positions
    // given to onEnd then count in the stripped text, and 1 2 is read as 12.
    std::string stripped;
    if (expr.find(' ') != std::string_view::npos)
    {
        stripped.reserve(expr.size());
        for (const char c : expr)
            if (!IsWhiteSpace(c))
                stripped.push_back(c);
        expr = stripped;
    }
    const auto end = [&](int index)
    {
        if (onEnd)
            onEnd(index);
    };
    const int size = static_cast<int>(expr.size());
    bool expectingOperand = true;
    int i = 0;
    int length = 0;
    float value = 0.0f;
    int arity = 0;
    std::string name;
    bool isFunction = false;
    while (i < size)
    {
        const char c = expr[static_cast<std::size_t>(i)];
        if (expectingOperand)
        {
            // Numbers are tried before operators, so a minus directly before digits belongs to the
            // number: 3--2 is 3 minus -2, and -2^2 is (-2)^2.
            if (IsNumber(expr, i, length, value))
            {
                if (onNumber)
                    onNumber(expr.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(length)),
                             value);
                i += length;
                expectingOperand = false;
            }
            else if (IsName(expr, i, length, name, isFunction, parseOptions))
            {
                if (isFunction)
                {
                    if (onOpenParenthesis)
                        onOpenParenthesis(name);
                    // Skips the name and its bracket, which were reported together. An operand is
                    // still due, so empty brackets as in f() stop the scan.
                    i += length + 1;
                }
                else
                {
                    if (onVariable)
                        onVariable(name);
                    i += length;
                    expectingOperand = false;
                }
            }
            else if (c == '(')
            {
                if (onOpenParenthesis)
                    onOpenParenthesis(std::nullopt);
                ++i;
            }
            else if (IsOperator(expr, i, false, length, arity))
            {
                if (onOperator)
                    onOperator(expr.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(length)),
                               arity);
                i += length;
            }
            else
            {
                end(i);
                return false;
            }
            continue;
        }
        // Tried before implicit multiplication, as IsNumber would otherwise read the -2 of 3-2 as
        // a new factor.
        if (IsOperator(expr, i, true, length, arity))
        {
            if (onOperator)
                onOperator(expr.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(length)), arity);
            i += length;
            expectingOperand = true;
        }
        else if (c == ')')
        {
            if (onCloseParenthesis)
                onCloseParenthesis();
            // The bracketed part counts as a finished operand, so the flag stays as it is and an
            // operator may follow.
            ++i;
        }
        else if (c == ',')
        {
            if (onSeparator)
                onSeparator();
            ++i;
            expectingOperand = true;
        }
        else if ((parseOptions & IMPLICIT_MULTIPLICATION) != 0 &&
                 (IsNumber(expr, i, length, value) ||
                  IsName(expr, i, length, name, isFunction, parseOptions) || c == '('))
        {
            // Only the multiplication is reported and i stays put; the next turn reads the same
            // text as an operand. It ranks like a written *, so 1/2x is (1/2)*x, which is 2 at x =
            // 4.
            if (onOperator)
                onOperator("*", 0);
            expectingOperand = true;
        }
        else
        {
            end(i);
            return false;
        }
    }
    // An operand missing at the very end does not fail the scan: both 2+ and empty text return
    // true, and the evaluation finds the shortage.
    end(size);
    return true;
}

} // namespace KorvaEngine
