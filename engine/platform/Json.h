#pragma once
// JSON reading and writing for the engine and the framework, on nlohmann::json, without exceptions.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Orvel
{

class Json
{
public:
    using Value = nlohmann::json;

    /// The parsed value; none when the text is not JSON (one warning line, or the reason in `error`).
    static std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);
    /// Compact JSON text (indented with `indent` spaces when it is 0 or more). Invalid UTF-8 in texts is
    /// replaced, so writing never fails.
    static std::string Write(const Value& value, int indent = -1);
};

} // namespace Orvel
