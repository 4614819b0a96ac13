// Evaluating a parsed expression of ten tokens with one variable, x*-x+3*x-1, again and again with a
// changing x: our evaluator (through EvaluateForX, and through a caller's handler) against muparser on
// the same text. Parsing is measured once per iteration for scale.

#include "core/expression/SimpleMathExpression.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

namespace
{
using KorvaEngine::SimpleMathExpression;

constexpr const char* EXPRESSION = "x*-x+3*x-1";

void BM_ExpressionEvaluate(benchmark::State& state)
{
    const SimpleMathExpression expression(EXPRESSION);
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 0.001f;
        benchmark::DoNotOptimize(expression.EvaluateForX(x));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionEvaluate);

void BM_ExpressionEvaluateWithHandler(benchmark::State& state)
{
    const SimpleMathExpression expression(EXPRESSION);
    float x = 0.0f;
    const SimpleMathExpression::DNamedTokenHandler handler = [&x](const std::string& name,
                                                                  SimpleMathExpression::IValueStack& stack) {
        return name == "x" && stack.PushValues({&x, 1});
    };
    float result = 0.0f;
    for (auto _ : state)
    {
        x += 0.001f;
        expression.TryEvaluate(handler, result);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExpressionEvaluateWithHandler);

void BM_MuParserEvaluate(benchmark::State& state)
{
    mu::Parser parser;
    double x = 0.0;
    parser.DefineVar("x", &x);
    parser.SetExpr(EXPRESSION);
    parser.Eval(); // muparser compiles its byte code on the first evaluation
    for (auto _ : state)
    {
        x += 0.001;
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MuParserEvaluate);

void BM_ExpressionParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        const SimpleMathExpression expression(EXPRESSION);
        benchmark::DoNotOptimize(expression._pRpnTokens().data());
    }
}
BENCHMARK(BM_ExpressionParse);

} // namespace
BENCHMARK_MAIN();
