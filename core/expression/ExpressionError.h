#pragma once
// The error raised for an expression text that does not parse or does not evaluate.

#include <stdexcept>
#include <string>

namespace KorvaEngine
{

class ExpressionError : public std::runtime_error
{
public:
    explicit ExpressionError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace KorvaEngine
