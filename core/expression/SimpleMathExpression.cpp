/*
 * Turns the parser's callbacks into reverse Polish tokens, translates those into instructions and
 * runs them over a stack of floats. Construction does the first two steps, and evaluation takes
 * one of two routes: an unchecked one for programs shown to name only x and balance their stack,
 * and a checked one that hands names to a callback and records the first failure. That failure
 * travels as a value until a public method logs or throws it. Long expressions and operator
 * look-ups write mutable members even in const methods, so uses of one object must not overlap.
 */
#include "core/expression/SimpleMathExpression.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace KorvaEngine
{

// A higher precedence binds tighter, and the last field marks operators that group from the left:
// 8-3-2 is 3, while 2^3^2 is 2^9 = 512. Prefix minus stands above ^, so -x^2 means (-x)^2, which
// is 9 at x = 3.
const std::vector<SimpleMathExpression::Operator> SimpleMathExpression::_sOperators = {
    {"+", 1, true}, {"-", 1, true}, {"*", 2, true}, {"/", 2, true}, {"^", 3, false}, {"~", 4, false},
};

/* VALUE STACK */

bool SimpleMathExpression::ValueStack::PushValues(std::span<const float> values)
{
    if (values.size() > static_cast<std::size_t>(_capacity - _top))
    {
        // The flag stays set even when the handler ignores the false it gets back, which is how
        // RunWithHandler still learns that values were lost.
        _overflowed = true;
        return false;
    }
    for (const float v : values)
        _data[_top++] = v;
    return true;
}

bool SimpleMathExpression::ValueStack::PopValues(int popCount, std::span<float> values)
{
    // The span may be larger than popCount; only its first popCount entries are written. A count
    // of 0 succeeds and changes nothing.
    if (popCount < 0 || popCount > _top || static_cast<std::size_t>(popCount) > values.size())
        return false;
    // Filling from the back keeps the order of pushing: with 1, 2, 3 on the stack, popping two
    // writes {2, 3} and leaves 1.
    for (int i = popCount - 1; i >= 0; --i)
        values[static_cast<std::size_t>(i)] = _data[--_top];
    return true;
}

/* CONSTRUCTION */

SimpleMathExpression::SimpleMathExpression(std::string expr, SimpleMathParser::EParseOptions parseOptions)
    : _expr(std::move(expr)), _parseOptions(parseOptions)
{
    // Build raises on bad text, so Compile only ever sees a complete token list.
    Build();
    Compile();
}

// Shunting-yard: operands go straight to the output, while operators and open brackets wait on a
// stack until something that binds less tightly, or a close bracket, releases them. For 2+3*4 the
// + and * both wait to the end and the output is 2 3 4 * +. The number of arguments is not checked
// here, so min(1) builds and fails when evaluated.
void SimpleMathExpression::Build()
{
    std::vector<Operator> stack;
    bool failed = false;
    const auto output = [this](std::string text, bool isVariable)
    {
        // The two vectors grow together, since Compile looks up both with the same index. The
        // missing value marks the token as an operator or name rather than a number.
        _rpnTokens.push_back(RpnToken{std::move(text), std::nullopt});
        _isVariableToken.push_back(isVariable);
    };
    // Pops operators to the output down to, not including, the nearest bracket or function entry.
    const auto popToBracket = [&]
    {
        while (!stack.empty() && stack.back()._prec != OPERATOR_PRECEDENCE_OPEN_BRACKET)
        {
            output(stack.back()._str, false);
            stack.pop_back();
        }
    };
    const bool scanned = SimpleMathParser::ParseExpression(
        _expr,
        [&](std::string_view text, float value)
        {
            _rpnTokens.push_back(RpnToken{std::string(text), value});
            _isVariableToken.push_back(false);
        },
        [&](std::string_view text, int arity)
        {
            if (arity == -1)
            {
                // A prefix minus releases nothing from the stack, because its own operand is still
                // to come: in 2^-x the ^ must wait until x has been negated, giving 2 x ~ ^.
                stack.push_back(*FindOperator("~"));
                return;
            }
            const Operator* op = FindOperator(text);
            if (!op)
            {
                failed = true; // "%" is scanned but has no meaning
                return;
            }
            // Operators already waiting go out first when they bind tighter, or equally and group
            // from the left. The bracket test has to come first: a bracket's precedence of 10 is
            // above that of every operator, so the comparison alone would pop it.
            while (
                !stack.empty() && stack.back()._prec != OPERATOR_PRECEDENCE_OPEN_BRACKET &&
                (stack.back()._prec > op->_prec || (stack.back()._prec == op->_prec && stack.back()._left)))
            {
                output(stack.back()._str, false);
                stack.pop_back();
            }
            stack.push_back(*op);
        },
        [&](const std::optional<std::string>& functionName) {
            // A function's name takes the place of its bracket on the stack, so the matching close
            // bracket finds it there and can output it after its arguments.
            stack.push_back(
                Operator{functionName ? *functionName : "(", OPERATOR_PRECEDENCE_OPEN_BRACKET, false});
        },
        [&]
        {
            popToBracket();
            if (stack.empty())
            {
                failed = true; // a close bracket without an open one
                return;
            }
            // A copy is needed, as the pop destroys the entry. A plain bracket vanishes here,
            // while a function name follows its arguments: min(1+2,3) becomes 1 2 + 3 min. Passing
            // false for isVariable lets Compile match it to a built-in.
            const Operator entry = stack.back();
            stack.pop_back();
            if (entry._str != "(")
                output(entry._str, false);
        },
        [&](std::string_view name) { output(std::string(name), true); },
        [&]
        {
            popToBracket();
            // A separator belongs inside the brackets of a function.
            if (stack.empty() || stack.back()._str == "(")
                failed = true;
        },
        {}, _parseOptions);
    // What still waits goes out from the top down, the same order in which a close bracket would
    // have released it.
    for (auto it = stack.rbegin(); it != stack.rend() && !failed; ++it)
    {
        if (it->_prec == OPERATOR_PRECEDENCE_OPEN_BRACKET)
            failed = true; // a bracket or function that is never closed
        else
            output(it->_str, false);
    }
    // The callbacks cannot stop the scan, so their failures are collected in a flag and raised
    // here together with the scanner's own.
    if (!scanned || failed)
        throw ExpressionError("Failed to parse expression: " + _expr);
}

// Makes one checked instruction per token, then works out whether the program can run without
// checks for x, and if so makes the shorter fast program as well.
void SimpleMathExpression::Compile()
{
    struct Builtin
    {
        const char* name;
        EOp op;
    };
    static const Builtin builtins[] = {
        {"+", EOp::ADD},       {"-", EOp::SUB},     {"*", EOp::MUL},     {"/", EOp::DIV},
        {"^", EOp::POW},       {"~", EOp::NEG},     {"min", EOp::MIN},   {"max", EOp::MAX},
        {"atan2", EOp::ATAN2}, {"abs", EOp::ABS},   {"sqrt", EOp::SQRT}, {"int", EOp::INT},
        {"sin", EOp::SIN},     {"cos", EOp::COS},   {"tan", EOp::TAN},   {"asin", EOp::ASIN},
        {"acos", EOp::ACOS},   {"atan", EOp::ATAN}, {"sign", EOp::SIGN},
    };
    _program.reserve(_rpnTokens.size());
    for (std::size_t i = 0; i < _rpnTokens.size(); ++i)
    {
        const RpnToken& token = _rpnTokens[i];
        Instruction in;
        in._token = static_cast<std::uint32_t>(i);
        if (token._value)
        {
            in._op = EOp::VALUE;
            in._value = *token._value;
        }
        else
        {
            in._op = EOp::NAMED;
            if (!_isVariableToken[i])
            {
                // Only operators and names written with a bracket are looked up, so a variable
                // called min stays a name for the handler. A built-in function never reaches the
                // handler, which therefore cannot replace it.
                for (const Builtin& b : builtins)
                    if (token._str == b.name)
                        in._op = b.op;
            }
            in._isX = in._op == EOp::NAMED && (token._str == "x" || token._str == "X");
        }
        _program.push_back(in);
    }
    // Walk the stack depth as EvaluateForX would see it (each name pushing x).
    int depth = 0;
    bool plain = true;
    for (const Instruction& in : _program)
    {
        const int needs = Arity(in._op);
        if (in._op == EOp::NAMED && !in._isX)
            plain = false;
        // Too few values at this point, as for min(1), where two are needed and one is there. The
        // checked route has to report it.
        if (depth < needs)
            plain = false;
        // A push adds one value; an operation takes its arguments and leaves one result, so two
        // arguments lower the depth by one.
        depth += needs == 0 ? 1 : 1 - needs;
        _maxDepth = std::max(_maxDepth, depth);
    }
    // The depth must also end at exactly one: min(1,2,3) leaves two values, so it is not plain
    // although no step runs short.
    _isPlainForX = plain && depth == 1;
    if (!_isPlainForX)
        return;
    for (std::size_t i = 0; i < _program.size(); ++i)
    {
        const Instruction& in = _program[i];
        const bool push = in._op == EOp::VALUE || in._op == EOp::NAMED;
        // The last instruction has no successor; VALUE stands in for it because it is not an
        // operator that can be fused.
        const EOp next = i + 1 < _program.size() ? _program[i + 1]._op : EOp::VALUE;
        // These offsets follow the order of ADD_VALUE to POW_VALUE and of ADD_X to POW_X in
        // EFastOp, so reordering either group there breaks the sum below. For x followed by ^,
        // ADD_X + 4 is POW_X.
        const int fused = next == EOp::ADD   ? 0
                          : next == EOp::SUB ? 1
                          : next == EOp::MUL ? 2
                          : next == EOp::DIV ? 3
                          : next == EOp::POW ? 4
                                             : -1;
        if (push && fused >= 0)
        {
            const int first = static_cast<int>(in._op == EOp::VALUE ? EFastOp::ADD_VALUE : EFastOp::ADD_X);
            _fastProgram.push_back({static_cast<EFastOp>(first + fused), in._value});
            // The operator is now part of the fused step and must not be emitted again. For
            // 2x^2+3x-1, eleven instructions become eight: push 2, push x, ^2, *, push 3, *x, +,
            // -1.
            ++i;
        }
        else if (push)
            _fastProgram.push_back({in._op == EOp::VALUE ? EFastOp::PUSH_VALUE : EFastOp::PUSH_X, in._value});
        else
            _fastProgram.push_back({FastOpOf(in._op), 0.0f});
    }
}

SimpleMathExpression::EFastOp SimpleMathExpression::FastOpOf(EOp op)
{
    // Indexed by the operation from ADD to SIGN (the table must cover each of them).
    static_assert(static_cast<int>(EFastOp::SIGN) - static_cast<int>(EFastOp::ADD) ==
                  static_cast<int>(EOp::SIGN) - static_cast<int>(EOp::ADD));
    // The entries follow the order of EOp, which differs from EFastOp: NEG comes right after POW
    // in one and after ATAN2 in the other. The assertion compares only the two spans, not the
    // order. VALUE and NAMED have no entry and must not be passed.
    static constexpr EFastOp table[] = {
        EFastOp::ADD, EFastOp::SUB,   EFastOp::MUL,  EFastOp::DIV,  EFastOp::POW, EFastOp::NEG, EFastOp::MIN,
        EFastOp::MAX, EFastOp::ATAN2, EFastOp::ABS,  EFastOp::SQRT, EFastOp::INT, EFastOp::SIN, EFastOp::COS,
        EFastOp::TAN, EFastOp::ASIN,  EFastOp::ACOS, EFastOp::ATAN, EFastOp::SIGN};
    return table[static_cast<int>(op) - static_cast<int>(EOp::ADD)];
}

// Compile relies on these counts to prove that the unchecked route stays inside its buffer. A new
// operation with two arguments must be listed here, as the default counts it as taking one.
int SimpleMathExpression::Arity(EOp op)
{
    switch (op)
    {
    case EOp::VALUE:
    case EOp::NAMED:
        return 0;
    case EOp::ADD:
    case EOp::SUB:
    case EOp::MUL:
    case EOp::DIV:
    case EOp::POW:
    case EOp::MIN:
    case EOp::MAX:
    case EOp::ATAN2:
        return 2;
    default:
        return 1;
    }
}

// Valid only when _isPlainForX is set, since nothing here tests the stack depth. Its results must
// match those of Run for each operation.
float SimpleMathExpression::RunPlainForX(float x) const
{
    constexpr int LOCAL_CAPACITY = 64;
    float local[LOCAL_CAPACITY];
    float* s = local;
    // _maxDepth was counted before fusing, and a fused step uses one slot fewer than the pair it
    // replaces, so the fast program never goes beyond it.
    if (_maxDepth > LOCAL_CAPACITY)
    {
        _longStack.resize(static_cast<std::size_t>(_maxDepth));
        s = _longStack.data();
    }
    float* top = s; // one past the top value
    for (const FastInstruction& in : _fastProgram)
    {
        switch (in._kind)
        {
        case EFastOp::PUSH_VALUE:
            *top++ = in._value;
            break;
        case EFastOp::PUSH_X:
            *top++ = x;
            break;
        case EFastOp::ADD_VALUE:
            // The fused forms change the top value in place; the constant or x is the right
            // operand, which matters for -, / and ^.
            top[-1] = top[-1] + in._value;
            break;
        case EFastOp::SUB_VALUE:
            top[-1] = top[-1] - in._value;
            break;
        case EFastOp::MUL_VALUE:
            top[-1] = top[-1] * in._value;
            break;
        case EFastOp::DIV_VALUE:
            top[-1] = top[-1] / in._value;
            break;
        case EFastOp::POW_VALUE:
            top[-1] = std::pow(top[-1], in._value);
            break;
        case EFastOp::ADD_X:
            top[-1] = top[-1] + x;
            break;
        case EFastOp::SUB_X:
            top[-1] = top[-1] - x;
            break;
        case EFastOp::MUL_X:
            top[-1] = top[-1] * x;
            break;
        case EFastOp::DIV_X:
            top[-1] = top[-1] / x;
            break;
        case EFastOp::POW_X:
            top[-1] = std::pow(top[-1], x);
            break;
        case EFastOp::ADD:
            // The left operand was pushed first and lies below the right one. The result replaces
            // it and the right one is dropped.
            top[-2] = top[-2] + top[-1];
            --top;
            break;
        case EFastOp::SUB:
            top[-2] = top[-2] - top[-1];
            --top;
            break;
        case EFastOp::MUL:
            top[-2] = top[-2] * top[-1];
            --top;
            break;
        case EFastOp::DIV:
            top[-2] = top[-2] / top[-1];
            --top;
            break;
        case EFastOp::POW:
            top[-2] = std::pow(top[-2], top[-1]);
            --top;
            break;
        case EFastOp::MIN:
            // A comparison with NaN is false, so the second value is taken: min(NaN, 1) is 1 but
            // min(1, NaN) is NaN. MAX behaves the same way.
            top[-2] = top[-2] < top[-1] ? top[-2] : top[-1];
            --top;
            break;
        case EFastOp::MAX:
            top[-2] = top[-2] > top[-1] ? top[-2] : top[-1];
            --top;
            break;
        case EFastOp::ATAN2:
            top[-2] = std::atan2(top[-2], top[-1]);
            --top;
            break;
        case EFastOp::NEG:
            top[-1] = -top[-1];
            break;
        case EFastOp::ABS:
            top[-1] = std::fabs(top[-1]);
            break;
        case EFastOp::SQRT:
            top[-1] = std::sqrt(top[-1]);
            break;
        case EFastOp::INT:
            // Rounds toward zero, so int(-2.7) is -2.
            top[-1] = std::trunc(top[-1]);
            break;
        case EFastOp::SIN:
            top[-1] = std::sin(top[-1]);
            break;
        case EFastOp::COS:
            top[-1] = std::cos(top[-1]);
            break;
        case EFastOp::TAN:
            top[-1] = std::tan(top[-1]);
            break;
        case EFastOp::ASIN:
            top[-1] = std::asin(top[-1]);
            break;
        case EFastOp::ACOS:
            top[-1] = std::acos(top[-1]);
            break;
        case EFastOp::ATAN:
            top[-1] = std::atan(top[-1]);
            break;
        case EFastOp::SIGN:
            // Zero counts as positive and gives 1; NaN fails the comparison and gives -1.
            top[-1] = top[-1] >= 0.0f ? 1.0f : -1.0f;
            break;
        }
    }
    return s[0];
}

/* EVALUATION */

template <typename Named> SimpleMathExpression::Outcome SimpleMathExpression::Run(Named& named) const
{
    constexpr int LOCAL_CAPACITY = 64;
    float local[LOCAL_CAPACITY];
    // One slot per instruction is enough for numbers and built-ins, as each adds at most one
    // value. Only a handler that pushes several values can use it up.
    const int capacity = static_cast<int>(_program.size());
    float* s = local;
    if (capacity > LOCAL_CAPACITY)
    {
        // This buffer belongs to the expression, not to the call, so a handler must not evaluate
        // the same long expression while it is in use.
        _longStack.resize(static_cast<std::size_t>(capacity));
        s = _longStack.data();
    }
    Outcome out;
    int top = 0;
    const Instruction* const begin = _program.data();
    const Instruction* const end = begin + _program.size();
    for (const Instruction* in = begin; in != end; ++in)
    {
// Both macros end in a break that leaves the switch, so each case below needs no break of its own.
// The inner braces keep the operands out of the scope that the goto jumps across.
#define KF_UNARY(expr)                                                                                       \
    if (top < 1)                                                                                             \
        goto badStack;                                                                                       \
    {                                                                                                        \
        const float a = s[top - 1];                                                                          \
        s[top - 1] = (expr);                                                                                 \
    }                                                                                                        \
    break
#define KF_BINARY(expr)                                                                                      \
    if (top < 2)                                                                                             \
        goto badStack;                                                                                       \
    {                                                                                                        \
        const float a = s[top - 2];                                                                          \
        const float b = s[top - 1];                                                                          \
        s[top - 2] = (expr);                                                                                 \
        --top;                                                                                               \
    }                                                                                                        \
    break
        switch (in->_op)
        {
        case EOp::VALUE:
            // Reached when a handler took more than its share. In a+1 there are three slots: if
            // the handler pushes three values for a, the 1 no longer fits.
            if (top >= capacity)
            {
                out._failure = EFailure::OVERFLOW;
                out._token = in->_token;
                return out;
            }
            s[top++] = in->_value;
            break;
        case EOp::ADD:
            KF_BINARY(a + b);
        case EOp::SUB:
            KF_BINARY(a - b);
        case EOp::MUL:
            KF_BINARY(a * b);
        case EOp::DIV:
            KF_BINARY(a / b);
        case EOp::POW:
            KF_BINARY(std::pow(a, b));
        case EOp::MIN:
            KF_BINARY(a < b ? a : b);
        case EOp::MAX:
            KF_BINARY(a > b ? a : b);
        case EOp::ATAN2:
            KF_BINARY(std::atan2(a, b));
        case EOp::NEG:
            KF_UNARY(-a);
        case EOp::ABS:
            KF_UNARY(std::fabs(a));
        case EOp::SQRT:
            KF_UNARY(std::sqrt(a));
        case EOp::INT:
            KF_UNARY(std::trunc(a)); // NaN and values beyond any integer type stay as they are
        case EOp::SIN:
            KF_UNARY(std::sin(a));
        case EOp::COS:
            KF_UNARY(std::cos(a));
        case EOp::TAN:
            KF_UNARY(std::tan(a));
        case EOp::ASIN:
            KF_UNARY(std::asin(a));
        case EOp::ACOS:
            KF_UNARY(std::acos(a));
        case EOp::ATAN:
            KF_UNARY(std::atan(a));
        case EOp::SIGN:
            KF_UNARY(a >= 0.0f ? 1.0f : -1.0f);
        case EOp::NAMED:
            // The callback sets the kind of failure and changes top itself; the token is filled in
            // here.
            if (!named(*in, s, top, capacity, out))
            {
                out._token = in->_token;
                return out;
            }
            break;
        }
#undef KF_UNARY
#undef KF_BINARY
        // Successful steps skip the block below, which is entered only through the goto.
        continue;
    badStack:
        out._failure = EFailure::BAD_STACK;
        out._token = in->_token;
        return out;
    }
    // No single token is to blame for a wrong final count, so _token keeps its default. Empty text
    // ends up here with a count of 0.
    if (top != 1)
    {
        out._failure = EFailure::BAD_STACK;
        return out;
    }
    out._result = s[0];
    return out;
}

// Wraps the handler in the callback Run expects, so that whatever the handler does, by return
// value, overflow or exception, comes back as an Outcome.
SimpleMathExpression::Outcome SimpleMathExpression::RunWithHandler(const DNamedTokenHandler& handler) const
{
    auto named = [this, &handler](const Instruction& in, float* s, int& top, int capacity, Outcome& out)
    {
        // Calling an empty std::function would throw and be reported as a raised exception; this
        // reports an unhandled name instead.
        if (!handler)
        {
            out._failure = EFailure::UNHANDLED;
            return false;
        }
        // The handler works directly on the evaluation's buffer and sees all values held, not just
        // its own arguments. For 5+f(1) it finds 5 and 1 and must pop only the 1.
        ValueStack stack(s, capacity);
        stack._top = top;
        bool handled = false;
        try
        {
            handled = handler(_rpnTokens[in._token]._str, stack);
        }
        catch (const std::exception& e)
        {
            out._failure = EFailure::HANDLER_RAISED;
            out._raised = e.what();
            return false;
        }
        catch (...)
        {
            out._failure = EFailure::HANDLER_RAISED;
            out._raised = "the handler for '" + _rpnTokens[in._token]._str + "' raised an exception";
            return false;
        }
        // Tested before the handler's answer, so a failed push is reported as an overflow whether
        // the handler returned true or false.
        if (stack._overflowed)
        {
            out._failure = EFailure::OVERFLOW;
            return false;
        }
        if (!handled)
        {
            out._failure = EFailure::UNHANDLED;
            return false;
        }
        // The new depth is taken over only on success; until then the handler's stack counts on
        // its own.
        top = stack._top;
        return true;
    };
    return Run(named);
}

std::string SimpleMathExpression::FailureMessage(const Outcome& outcome) const
{
    // The index is tested because an empty expression fails with token 0 while holding no tokens.
    const std::string name =
        outcome._token < _rpnTokens.size() ? _rpnTokens[outcome._token]._str : std::string();
    switch (outcome._failure)
    {
    case EFailure::UNHANDLED:
        return "Unhandled token: " + name;
    case EFailure::UNEXPECTED_NAME:
        return "Unexpected variable: " + name;
    case EFailure::HANDLER_RAISED:
        return outcome._raised;
    case EFailure::OVERFLOW:
        return "Failed to evaluate expression: " + _expr + " (more values than the stack holds)";
    case EFailure::BAD_STACK:
    case EFailure::NONE:
        break;
    }
    return "Failed to evaluate expression: " + _expr;
}

bool SimpleMathExpression::TryEvaluate(const DNamedTokenHandler& namedTokenHandler, float& result) const
{
    const Outcome outcome = RunWithHandler(namedTokenHandler);
    // The result is written on failure too, so the caller never reads a stale value.
    result = outcome._failure == EFailure::NONE ? outcome._result : 0.0f;
    if (outcome._failure != EFailure::NONE)
        Orvel::LogWarning(std::string(LOG_TAG) + FailureMessage(outcome));
    return outcome._failure == EFailure::NONE;
}

float SimpleMathExpression::Evaluate(const DNamedTokenHandler& namedTokenHandler) const
{
    const Outcome outcome = RunWithHandler(namedTokenHandler);
    if (outcome._failure != EFailure::NONE)
        throw ExpressionError(FailureMessage(outcome));
    return outcome._result;
}

float SimpleMathExpression::EvaluateForX(float x) const
{
    // Programs that are not plain always fail: they hold another name, run short of values or do
    // not end with exactly one. The checked run below finds which and supplies the message.
    if (_isPlainForX)
        return RunPlainForX(x);
    auto named = [x](const Instruction& in, float* s, int& top, int capacity, Outcome& out)
    {
        if (!in._isX)
        {
            out._failure = EFailure::UNEXPECTED_NAME;
            return false;
        }
        if (top >= capacity)
        {
            out._failure = EFailure::OVERFLOW;
            return false;
        }
        s[top++] = x;
        return true;
    };
    const Outcome outcome = Run(named);
    if (outcome._failure != EFailure::NONE)
        throw ExpressionError(FailureMessage(outcome));
    return outcome._result;
}

bool SimpleMathExpression::TryEvaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                                       const DNamedTokenHandler& namedTokenHandler, float& result)
{
    // Set before the constructor runs, which may raise and leave the inner call unreached.
    result = 0.0f;
    try
    {
        return SimpleMathExpression(expr, parseOptions).TryEvaluate(namedTokenHandler, result);
    }
    catch (const ExpressionError& e)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + e.what());
        return false;
    }
}

float SimpleMathExpression::Evaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                                     const DNamedTokenHandler& namedTokenHandler)
{
    // The text is parsed anew on each call of these static forms; keep an object for repeated
    // evaluation.
    return SimpleMathExpression(expr, parseOptions).Evaluate(namedTokenHandler);
}

float SimpleMathExpression::EvaluateForX(const std::string& expr, float x)
{
    return SimpleMathExpression(expr, SimpleMathParser::ALGEBRA).EvaluateForX(x);
}

/* QUERIES */

const SimpleMathExpression::Operator* SimpleMathExpression::FindOperator(std::string_view opStr) const
{
    // Remembers the last operator found. The pointer stays valid because the table is constant and
    // outlives the expression; a failed search leaves the remembered entry alone.
    if (_cachedOp && _cachedOpStr == opStr)
        return _cachedOp;
    for (const Operator& op : _sOperators)
    {
        if (op._str == opStr)
        {
            _cachedOpStr = opStr;
            _cachedOp = &op;
            return &op;
        }
    }
    return nullptr;
}

int SimpleMathExpression::GetOperatorPrecedence(std::string_view op) const
{
    const Operator* found = FindOperator(op);
    // The lowest precedence in the table is 1, so 0 cannot be mistaken for an operator. An open
    // bracket also gives 0, as its precedence exists only on the stack in Build.
    return found ? found->_prec : 0;
}

bool SimpleMathExpression::IsOperatorLeftAssociative(std::string_view op) const
{
    const Operator* found = FindOperator(op);
    // False means either an operator that does not group from the left or text that is no
    // operator.
    return found && found->_left;
}

} // namespace KorvaEngine
