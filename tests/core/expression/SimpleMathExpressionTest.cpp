/*
 * Checks an evaluator that turns text into tokens in reverse Polish order, runs them on a bounded
 * value stack and asks the caller's handler about names that aren't built-in functions. Value
 * evaluates with fixed bindings, and Raised turns an error into its text, so the tables can hold
 * results and failures as plain data. Malformed text fails in the constructor, while missing
 * operands, wrong argument counts and unknown names fail in Evaluate. The TryEvaluate forms report
 * failure as false, a zero result and a log entry. EvaluateForX is compared with the general
 * evaluation at the end.
 */
#include "core/expression/SimpleMathExpression.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::ExpressionError;
using KorvaEngine::SimpleMathExpression;
using KorvaEngine::SimpleMathParser;
using Options = SimpleMathParser::EParseOptions;

// Evaluates with a handler that knows x = 2 and y = 3.
float Value(const std::string& text, Options options = SimpleMathParser::NONE)
{
    return SimpleMathExpression(text, options)
        .Evaluate(
            [](const std::string& name, SimpleMathExpression::IValueStack& stack)
            {
                // The names s, i and n are bound to 10 so that "sinx", read as single letters, has
                // a value: 10*10*10*2 = 2000. Returning false for another name makes the
                // evaluation fail.
                if (name != "x" && name != "y" && name != "s" && name != "i" && name != "n")
                    return false;
                const float value = name == "x" ? 2.0f : name == "y" ? 3.0f : 10.0f;
                return stack.PushValues({&value, 1});
            });
}

// The message of the error a call raises, or "" when it raises none.
template <typename F> std::string Raised(F&& call)
{
    // Catches ExpressionError alone; an exception of another type passes through and fails the
    // test.
    try
    {
        call();
    }
    catch (const ExpressionError& e)
    {
        return e.what();
    }
    return "";
}

TEST(SimpleMathExpressionTest, EvaluatesWithPrecedenceAssociativityAndBuiltIns)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // Powers group from the right, so 2^3^2 is 2^9 = 512, while minus and divide group from the
    // left: 8-3-2 is 3. A leading minus binds tighter than a power, so -2^2 is (-2)^2 = 4. Spaces
    // vanish even between digits, which makes "1 2" the number 12, and sign(0) counts as positive.
    const Case cases[] = {
        {"2+3*4", 14.0f},
        {"(2+3)*4", 20.0f},
        {"2^3^2", 512.0f},
        {"8-3-2", 3.0f},
        {"8/4/2", 1.0f},
        {"-2^2", 4.0f},
        {"-x^2", 4.0f},
        {"2^-1", 0.5f},
        {"2*-3", -6.0f},
        {"3--2", 5.0f},
        {"-(2+3)", -5.0f},
        {"--2", 2.0f},
        {"1 2", 12.0f},
        {" 1.5 +\t2 ", 3.5f},
        {".5+5.", 5.5f},
        {"min(4,2)", 2.0f},
        {"max(4,2*3)", 6.0f},
        {"atan2(1,1)", std::numbers::pi_v<float> / 4.0f},
        {"int(-2.7)", -2.0f},
        {"int(2.7)", 2.0f},
        {"sign(0)", 1.0f},
        {"sign(-0.5)", -1.0f},
        {"abs(-3)+sqrt(16)", 7.0f},
        {"sin(0)+cos(0)+tan(0)+asin(0)+acos(1)+atan(0)", 1.0f},
        {"max(min(1,2),sqrt(9))", 3.0f},
        {"x*y+x", 8.0f},
        {"1/0", std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(Value(c.text), c.expected);
    }
    // NaN equals nothing, itself included, so these results need isnan instead of a table row. The
    // second line shows that int passes NaN through.
    EXPECT_TRUE(std::isnan(Value("sqrt(-1)")));
    EXPECT_TRUE(std::isnan(Value("int(sqrt(-1))")));
}

TEST(SimpleMathExpressionTest, IntTruncatesHugeValuesWithoutOverflow)
{
    // 1e29 is far beyond the integer types, where a cast would be undefined, so truncation has to
    // stay in floating point. The next literal exceeds the float range and becomes infinity, and
    // the last one is too small for a float and becomes 0.
    EXPECT_FLOAT_EQ(Value("int(100000000000000000000000000000.5)"), 1e29f);
    EXPECT_FLOAT_EQ(Value("int(-99999999999999999999999999999999999999999999)"),
                    -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Value("0.0000000000000000000000000000000000000000000000000001"), 0.0f);
}

TEST(SimpleMathExpressionTest, ParseOptionsDecideHowNamesAndNeighboursRead)
{
    struct Case
    {
        const char* text;
        Options options;
        const char*
            expected; // the value, or "parse" when it does not parse, or "eval" when it does not evaluate
    };
    // In these cases ALGEBRA acts as implicit multiplication and single-letter names together.
    // With single letters alone, "xy" is two names with no operator between them and fails to
    // parse; with ALGEBRA it is 2*3 = 6. An implied product still ranks below a power, so 2x^2 is
    // 2*4 = 8, not 16. A known function followed by a parenthesis stays a function: sin(x)x is
    // sin(2)*2, about 1.81859.
    const Case cases[] = {
        {"2x", SimpleMathParser::NONE, "parse"},
        {"2x", SimpleMathParser::IMPLICIT_MULTIPLICATION, "4"},
        {"x(2)", SimpleMathParser::NONE, "eval"}, // x is a function the handler does not know
        {"x(2)", SimpleMathParser::SINGLE_LETTER_VARIABLES, "eval"},
        {"x(2)", SimpleMathParser::ALGEBRA, "4"},
        {"xy", SimpleMathParser::NONE, "eval"}, // one unknown name
        {"xy", SimpleMathParser::SINGLE_LETTER_VARIABLES, "parse"},
        {"xy", SimpleMathParser::ALGEBRA, "6"},
        {"sinx", SimpleMathParser::NONE, "eval"},
        {"sinx", SimpleMathParser::ALGEBRA, "2000"}, // s*i*n*x
        {"sin(x)x", SimpleMathParser::ALGEBRA, "1.81859"},
        {"_a", SimpleMathParser::NONE, "eval"},
        {"_a", SimpleMathParser::ALGEBRA, "parse"},
        {"(1)(2)", SimpleMathParser::NONE, "parse"},
        {"(1)(2)", SimpleMathParser::IMPLICIT_MULTIPLICATION, "2"},
        {"x2", SimpleMathParser::NONE, "eval"}, // the name x2
        {"x2", SimpleMathParser::SINGLE_LETTER_VARIABLES, "parse"},
        {"x2", SimpleMathParser::ALGEBRA, "4"},
        {"3(4)", SimpleMathParser::IMPLICIT_MULTIPLICATION, "12"},
        {"2x^2", SimpleMathParser::ALGEBRA, "8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " options " + std::to_string(c.options));
        KfTest::LogCapture log;
        const std::string expected = c.expected;
        if (expected == "parse")
        {
            // Construction alone must raise the error, without a call to Evaluate.
            EXPECT_EQ(Raised([&] { SimpleMathExpression(c.text, c.options); }),
                      std::string("Failed to parse expression: ") + c.text);
            continue;
        }
        // Built outside Raised on purpose: an "eval" case has to parse, and an error thrown here
        // would fail the test.
        SimpleMathExpression expression(c.text, c.options);
        if (expected == "eval")
        {
            EXPECT_NE(Raised([&] { Value(c.text, c.options); }), "");
            continue;
        }
        // The expected text is rounded to a few digits, hence the tolerance.
        EXPECT_NEAR(Value(c.text, c.options), std::stof(expected), 1e-4f);
    }
}

TEST(SimpleMathExpressionTest, FailuresAreRaisedWhereAndAsDocumented)
{
    enum class Where
    {
        PARSE,
        EVALUATE,
    };
    struct Case
    {
        const char* text;
        Where where;
        const char* message; // the start of the error text
    };
    // Where a failure appears is part of the contract. "1+", the empty text and max(1) all parse,
    // because missing operands and wrong argument counts come to light when the tokens run.
    // Unbalanced parentheses, stray commas, unknown characters and an empty argument list are
    // refused earlier, by the constructor.
    const Case cases[] = {
        {"1+", Where::EVALUATE, "Failed to evaluate expression: 1+"},
        {"", Where::EVALUATE, "Failed to evaluate expression: "},
        {"max(1)", Where::EVALUATE, "Failed to evaluate expression: max(1)"},
        {"max(1,2,3)", Where::EVALUATE, "Failed to evaluate expression: max(1,2,3)"},
        {"z+1", Where::EVALUATE, "Unhandled token: z"},
        {"f(1,2)", Where::EVALUATE, "Unhandled token: f"},
        {"5%2", Where::PARSE, "Failed to parse expression: 5%2"},
        {"1)", Where::PARSE, "Failed to parse expression: 1)"},
        {"sin(2", Where::PARSE, "Failed to parse expression: sin(2"},
        {"max(1,2", Where::PARSE, "Failed to parse expression: max(1,2"},
        {"(1+2", Where::PARSE, "Failed to parse expression: (1+2"},
        {"1,2", Where::PARSE, "Failed to parse expression: 1,2"},
        {"(1,2)", Where::PARSE, "Failed to parse expression: (1,2)"},
        {"2*", Where::EVALUATE, "Failed to evaluate expression: 2*"},
        {"2**3", Where::PARSE, "Failed to parse expression: 2**3"},
        {"1.2.3", Where::PARSE, "Failed to parse expression: 1.2.3"},
        {"f()", Where::PARSE, "Failed to parse expression: f()"},
        {"3 $ 4", Where::PARSE, "Failed to parse expression: 3 $ 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        KfTest::LogCapture log;
        if (c.where == Where::PARSE)
        {
            EXPECT_EQ(Raised([&] { SimpleMathExpression(c.text); }), c.message);
            // Starts at 1 so that the 0 expected below proves the failing call wrote the result.
            float result = 1.0f;
            EXPECT_FALSE(SimpleMathExpression::TryEvaluate(c.text, SimpleMathParser::NONE, {}, result));
            EXPECT_EQ(result, 0.0f);
            // The capture spans both the raising constructor and TryEvaluate, so together they may
            // leave this message just once.
            EXPECT_EQ(log.Count(std::string("[SimpleMathExpression] ") + c.message), 1) << log.Dump();
            continue;
        }
        const SimpleMathExpression expression(c.text);
        // An empty handler is enough here: an unknown name then ends in the "Unhandled token"
        // error.
        EXPECT_EQ(Raised([&] { expression.Evaluate({}); }), c.message);
        float result = 1.0f;
        EXPECT_FALSE(expression.TryEvaluate({}, result)); // never raises
        EXPECT_EQ(result, 0.0f);
        EXPECT_EQ(log.Count(std::string("[SimpleMathExpression] ") + c.message), 1) << log.Dump();
    }
}

TEST(SimpleMathExpressionTest, EvaluateForXBindsOnlyX)
{
    // 2x^2+3x-1 at x = 2 is 8 + 6 - 1 = 13, so the static form accepts implied products without
    // being given options. It also takes X and x as the same variable.
    EXPECT_FLOAT_EQ(SimpleMathExpression::EvaluateForX("2x^2+3x-1", 2.0f), 13.0f);
    EXPECT_FLOAT_EQ(SimpleMathExpression::EvaluateForX("sin(x)", 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(SimpleMathExpression::EvaluateForX("X*x", 3.0f), 9.0f);
    EXPECT_FLOAT_EQ(SimpleMathExpression::EvaluateForX("-x^2", 2.0f), 4.0f);
    EXPECT_EQ(Raised([] { SimpleMathExpression::EvaluateForX("y", 1.0f); }), "Unexpected variable: y");
    EXPECT_EQ(Raised([] { SimpleMathExpression::EvaluateForX("x+", 1.0f); }),
              "Failed to evaluate expression: x+");
    EXPECT_EQ(Raised([] { SimpleMathExpression::EvaluateForX("x)", 1.0f); }),
              "Failed to parse expression: x)");

    const SimpleMathExpression once("x*x-1", SimpleMathParser::ALGEBRA);
    for (float x : {0.0f, 1.0f, -3.0f, 0.5f})
        EXPECT_FLOAT_EQ(once.EvaluateForX(x), x * x - 1.0f); // parsed once, evaluated as often as asked
}

TEST(SimpleMathExpressionTest, HandlerPopsArgumentsInOrderAndItsStackIsBounded)
{
    // Records each name the handler is asked for, so the test can tell which tokens reach it and
    // which are resolved internally.
    std::vector<std::string> asked;
    const SimpleMathExpression::DNamedTokenHandler handler =
        [&](const std::string& name, SimpleMathExpression::IValueStack& stack)
    {
        asked.push_back(name);
        if (name == "sub")
        {
            // The two refused pops come first and must leave the stack as it was; otherwise the
            // third pop couldn't still find 10 and 4. Their difference 6 is pushed back as the
            // function's result and then doubled to 12.
            float args[2] = {};
            float tooSmall[1] = {};
            EXPECT_FALSE(stack.PopValues(2, tooSmall)); // no room: nothing popped
            EXPECT_FALSE(stack.PopValues(3, args));     // too few values: nothing popped
            if (!stack.PopValues(2, args))
                return false;
            const float difference = args[0] - args[1]; // index 0 holds the earlier value
            return stack.PushValues({&difference, 1});
        }
        if (name == "many")
        {
            const std::vector<float> values(100, 1.0f);
            return stack.PushValues(values); // more than the stack holds
        }
        if (name == "max")
            return false; // a variable that spells a built-in goes to the handler
        return false;
    };
    const SimpleMathExpression expression("sub(10,4)*2");
    EXPECT_FLOAT_EQ(expression.Evaluate(handler), 12.0f);
    // The * was resolved without the handler; only sub was asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"sub"}));

    KfTest::LogCapture log;
    float result = 1.0f;
    // Pushing 100 values overruns the stack, which must end as a logged failure with a zero result
    // and not as a write past its end.
    EXPECT_FALSE(SimpleMathExpression("many+1").TryEvaluate(handler, result));
    EXPECT_EQ(result, 0.0f);
    EXPECT_EQ(log.Count("more values than the stack holds"), 1) << log.Dump();

    // Drops the names recorded by the earlier expressions, so the next comparison sees "2*max"
    // alone. Without a parenthesis after it, max is a variable and not the built-in function.
    asked.clear();
    EXPECT_FALSE(SimpleMathExpression("2*max").TryEvaluate(handler, result));
    EXPECT_EQ(asked, (std::vector<std::string>{"max"}));
    EXPECT_EQ(log.Count("Unhandled token: max"), 1) << log.Dump();

    // A handler that raises does not make TryEvaluate raise.
    EXPECT_FALSE(SimpleMathExpression("q").TryEvaluate(
        [](const std::string&, SimpleMathExpression::IValueStack&) -> bool
        { throw ExpressionError("no q here"); },
        result));
    EXPECT_EQ(log.Count("[SimpleMathExpression] no q here"), 1) << log.Dump();
}

TEST(SimpleMathExpressionTest, OperatorTableLookups)
{
    const SimpleMathExpression e("1");
    // A higher number binds tighter, so ^ ranks below ~. The lookup of % fails, in line with "5%2"
    // being refused by the parser.
    EXPECT_EQ(e.GetOperatorPrecedence("^"), 3);
    EXPECT_FALSE(e.IsOperatorLeftAssociative("^"));
    EXPECT_TRUE(e.IsOperatorLeftAssociative("-"));
    EXPECT_EQ(e.GetOperatorPrecedence("~"), 4);
    EXPECT_FALSE(e.IsOperator("%"));
    EXPECT_EQ(e.FindOperator("*"), e.FindOperator("*"));
    std::vector<std::string> rpn;
    const SimpleMathExpression parsed("max(1,2)-x^2", SimpleMathParser::NONE);
    for (const auto& token : parsed._pRpnTokens())
        rpn.push_back(token._str);
    // Operands come before the operator or function that uses them, and commas and parentheses
    // leave no token. The minus comes last because it joins the finished max(1,2) and x^2.
    EXPECT_EQ(rpn, (std::vector<std::string>{"1", "2", "max", "x", "2", "^", "-"}));
}

} // namespace

namespace
{
// EvaluateForX runs a shortened program when every name is x; it must give what the general evaluation
// with a handler binding x gives, bit for bit.
TEST(SimpleMathExpressionTest, EvaluateForXAgreesWithTheGeneralEvaluation)
{
    // Between them the texts cover the operators, the unary minus and the built-in functions, with
    // x on either side of operators that aren't commutative, where swapped operands would change
    // the result.
    const char* texts[] = {"x*-x+3*x-1",
                           "2^x^2",
                           "x/2/x-x^0.5",
                           "max(x,1)-min(2,x)*atan2(x,3)",
                           "-x^3+abs(x-4)*sqrt(x)",
                           "int(x*1.5)+sign(x-1)",
                           "sin(x)*cos(x)/tan(x+1)",
                           "asin(x/10)+acos(x/10)+atan(x)",
                           "((x))",
                           "x-x-x-x",
                           "1-2/x^2*x+x"};
    for (const char* text : texts)
    {
        const SimpleMathExpression e(text, SimpleMathParser::ALGEBRA);
        // The negative and zero inputs also reach NaN and infinity. At x = 0 the last text
        // computes 2/0 = infinity and then infinity*0 = NaN, and both paths have to end there.
        for (const float x : {-2.5f, -1.0f, 0.0f, 0.5f, 3.0f, 7.25f})
        {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(x));
            const float general = e.Evaluate(
                [x](const std::string& name, SimpleMathExpression::IValueStack& stack) {
                    return name == "x" && stack.PushValues({&x, 1});
                });
            const float fast = e.EvaluateForX(x);
            // NaN never compares equal, so it is matched by kind. Other results use exact
            // equality, since a tolerance would hide a different order of operations.
            if (std::isnan(general))
                EXPECT_TRUE(std::isnan(fast));
            else
                EXPECT_EQ(fast, general);
        }
    }
}
} // namespace
