#pragma once
// An arithmetic expression over single-precision floats, parsed once into reverse Polish order
// (shunting-yard) and evaluated on a value stack as often as asked. Names the expression does not know
// (variables, extra functions) go to the caller's handler. Built in: + - * / ^, prefix minus, min, max,
// atan2, abs, sqrt, int, sin, cos, tan, asin, acos, atan, sign (angles in radians).
//
//     SimpleMathExpression e("2x^2+3x-1", SimpleMathParser::ALGEBRA);
//     float y = e.EvaluateForX(2.0f); // 13
//
// Text that does not parse raises ExpressionError at construction; Evaluate and EvaluateForX raise it when
// the evaluation fails; TryEvaluate never raises. One thread at a time per expression.

#include "core/expression/ExpressionError.h"
#include "core/expression/SimpleMathParser.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class SimpleMathExpression
{
public:
    struct Operator
    {
        std::string _str;
        int _prec = 0;
        bool _left = true;
    };

    struct RpnToken
    {
        std::string _str;
        /// Present exactly for numbers.
        std::optional<float> _value;
    };

    /// The value stack a named-token handler works on.
    class IValueStack
    {
    public:
        virtual ~IValueStack() = default;
        /// Pushes the values in order; false (nothing pushed, and the evaluation fails) when there is no
        /// room for all of them.
        virtual bool PushValues(std::span<const float> values) = 0;
        /// When at least popCount values are held and values has room for them, pops them (index 0 gets the
        /// earliest pushed) and returns true; otherwise pops nothing and returns false.
        virtual bool PopValues(int popCount, std::span<float> values) = 0;
    };

    /// A stack of floats over a fixed buffer.
    class ValueStack final : public IValueStack
    {
    public:
        ValueStack(float* data, int capacity) : _data(data), _capacity(capacity) {}
        bool PushValues(std::span<const float> values) override;
        bool PopValues(int popCount, std::span<float> values) override;
        int _pCount() const { return _top; }
        bool _pOverflowed() const { return _overflowed; }

    private:
        friend class SimpleMathExpression;
        float* _data;
        int _capacity;
        int _top = 0;
        bool _overflowed = false;
    };

    /// For a name it accepts, pops the arguments it needs, pushes its result and returns true; false for
    /// any other name. An empty handler accepts nothing.
    using DNamedTokenHandler = std::function<bool(const std::string& name, IValueStack& stack)>;

    static constexpr int OPERATOR_PRECEDENCE_OPEN_BRACKET = 10;
    static constexpr const char* LOG_TAG = "[SimpleMathExpression] ";
    /// The operator table: + - * / ^ and "~" (prefix minus).
    static const std::vector<Operator> _sOperators;

    /* CONSTRUCTION */

    /// Parses the text; raises ExpressionError("Failed to parse expression: " + expr) when it does not parse.
    explicit SimpleMathExpression(std::string expr,
                                  SimpleMathParser::EParseOptions parseOptions = SimpleMathParser::NONE);

    /* EVALUATION */

    /// The value; false with result 0 (and one warning line) when it does not evaluate. Never raises.
    bool TryEvaluate(const DNamedTokenHandler& namedTokenHandler, float& result) const;
    /// The value; raises ExpressionError ("Unhandled token: " + name, or "Failed to evaluate expression: "
    /// + the text) when it does not evaluate.
    float Evaluate(const DNamedTokenHandler& namedTokenHandler) const;
    /// The value with x (or X) bound to x; raises "Unexpected variable: " + name for any other name, and
    /// "Failed to evaluate expression: " + the text when it does not evaluate.
    float EvaluateForX(float x) const;

    static bool TryEvaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                            const DNamedTokenHandler& namedTokenHandler, float& result);
    static float Evaluate(const std::string& expr, SimpleMathParser::EParseOptions parseOptions,
                          const DNamedTokenHandler& namedTokenHandler);
    /// Parses with ALGEBRA.
    static float EvaluateForX(const std::string& expr, float x);

    /* QUERIES */

    const std::string& _pExpression() const { return _expr; }
    SimpleMathParser::EParseOptions _pParseOptions() const { return _parseOptions; }
    const std::vector<RpnToken>& _pRpnTokens() const { return _rpnTokens; }

    /// The table entry for the text, or none.
    const Operator* FindOperator(std::string_view opStr) const;
    bool IsOperator(std::string_view token) const { return FindOperator(token) != nullptr; }
    /// 0 for text that is no operator.
    int GetOperatorPrecedence(std::string_view op) const;
    bool IsOperatorLeftAssociative(std::string_view op) const;

private:
    enum class EOp : std::uint8_t
    {
        VALUE,
        ADD,
        SUB,
        MUL,
        DIV,
        POW,
        NEG,
        MIN,
        MAX,
        ATAN2,
        ABS,
        SQRT,
        INT,
        SIN,
        COS,
        TAN,
        ASIN,
        ACOS,
        ATAN,
        SIGN,
        NAMED,
    };

    struct Instruction
    {
        EOp _op = EOp::VALUE;
        /// A name that is x or X.
        bool _isX = false;
        float _value = 0.0f;
        /// Index in _rpnTokens.
        std::uint32_t _token = 0;
    };

    // The unchecked program of EvaluateForX: a push of a number or x directly followed by + - * / or ^
    // becomes one step that applies the operator with that value on the right.
    enum class EFastOp : std::uint8_t
    {
        PUSH_VALUE,
        PUSH_X,
        ADD_VALUE,
        SUB_VALUE,
        MUL_VALUE,
        DIV_VALUE,
        POW_VALUE,
        ADD_X,
        SUB_X,
        MUL_X,
        DIV_X,
        POW_X,
        ADD,
        SUB,
        MUL,
        DIV,
        POW,
        MIN,
        MAX,
        ATAN2,
        NEG,
        ABS,
        SQRT,
        INT,
        SIN,
        COS,
        TAN,
        ASIN,
        ACOS,
        ATAN,
        SIGN,
    };

    struct FastInstruction
    {
        EFastOp _kind = EFastOp::PUSH_VALUE;
        float _value = 0.0f;
    };

    enum class EFailure
    {
        NONE,
        UNHANDLED,       // a name no one accepted
        UNEXPECTED_NAME, // a name other than x in EvaluateForX
        BAD_STACK,       // too few values for a token, or not exactly one at the end
        OVERFLOW,        // a handler pushed more than the stack holds
        HANDLER_RAISED,  // the handler raised an exception
    };

    struct Outcome
    {
        EFailure _failure = EFailure::NONE;
        float _result = 0.0f;
        std::uint32_t _token = 0; // the token that failed
        std::string _raised;      // the handler's message
    };

    void Build();
    void Compile();
    /// How many values the operation takes from the stack (0 for pushes).
    static int Arity(EOp op);
    static EFastOp FastOpOf(EOp op);

    template <typename Named> Outcome Run(Named& named) const;
    /// EvaluateForX for a program that only names x and whose stack use is known to fit: no checks.
    float RunPlainForX(float x) const;
    Outcome RunWithHandler(const DNamedTokenHandler& handler) const;
    std::string FailureMessage(const Outcome& outcome) const;

    std::string _expr;
    SimpleMathParser::EParseOptions _parseOptions = SimpleMathParser::NONE;
    std::vector<RpnToken> _rpnTokens;
    // Names the text used as variables (not as functions): they always go to the handler.
    std::vector<bool> _isVariableToken;
    std::vector<Instruction> _program;
    // Every name is x and the values each token needs are always there: EvaluateForX runs unchecked.
    bool _isPlainForX = false;
    std::vector<FastInstruction> _fastProgram;
    int _maxDepth = 0;
    // The stack of a long expression (short ones use a buffer on the call stack).
    mutable std::vector<float> _longStack;
    mutable std::string _cachedOpStr;
    mutable const Operator* _cachedOp = nullptr;
};

} // namespace KorvaEngine
