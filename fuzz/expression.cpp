// Feeds arbitrary text to the expression evaluator under every parse option: any input must parse or be
// refused with ExpressionError, and a parsed one must evaluate or fail cleanly, through the general
// evaluation (which never raises) and EvaluateForX, with the same value from both.

#include "core/expression/SimpleMathExpression.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using KorvaEngine::ExpressionError;
using KorvaEngine::SimpleMathExpression;
using KorvaEngine::SimpleMathParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)silenced;
    if (size == 0)
        return 0;
    const auto options = static_cast<SimpleMathParser::EParseOptions>(data[0] & 3u);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<SimpleMathExpression> expression;
    try
    {
        expression.emplace(text, options);
    }
    catch (const ExpressionError&)
    {
        return 0;
    }
    const float x = 1.5f;
    // A handler that binds x, knows a two-argument function and pushes several values for "many".
    const SimpleMathExpression::DNamedTokenHandler handler =
        [x](const std::string& name, SimpleMathExpression::IValueStack& stack)
    {
        if (name == "x" || name == "X")
            return stack.PushValues({&x, 1});
        if (name == "f")
        {
            float args[2];
            if (!stack.PopValues(2, args))
                return false;
            const float r = args[0] * 2 + args[1];
            return stack.PushValues({&r, 1});
        }
        if (name == "many")
        {
            const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            return stack.PushValues(values);
        }
        return false;
    };
    float general = 0.0f;
    (void)expression->TryEvaluate(handler, general);
    float forX = 0.0f;
    bool forXOk = true;
    try
    {
        forX = expression->EvaluateForX(x);
    }
    catch (const ExpressionError&)
    {
        forXOk = false;
    }
    // Where EvaluateForX succeeds, the general evaluation with x bound must give the same value.
    if (forXOk)
    {
        float check = 0.0f;
        const bool ok = expression->TryEvaluate(
            [x](const std::string& name, SimpleMathExpression::IValueStack& stack) {
                return (name == "x" || name == "X") && stack.PushValues({&x, 1});
            },
            check);
        if (!ok || !(check == forX || (std::isnan(check) && std::isnan(forX))))
            std::abort();
    }
    return 0;
}
