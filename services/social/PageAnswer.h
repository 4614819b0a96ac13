#pragma once
// Reads the JSON texts a hosting web page sends back. Page text is outside input: it is checked for size
// and nesting depth before it is parsed, and parsed without exceptions.

#include "engine/platform/Json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace PageAnswer
{
/// The longest page answer read (1 MiB).
constexpr std::size_t MAX_TEXT_BYTES = 1u << 20;
/// The deepest nesting of arrays and objects read.
constexpr int MAX_DEPTH = 32;

/// The parsed JSON value; none with the reason in `reason` for an empty text, one that is too long or too
/// deep, or one that is not JSON.
std::optional<Orvel::Json::Value> Parse(std::string_view text, std::string& reason);
/// The integer member "requestID" of an answer object; none when it is missing, not an integer, or
/// outside the int range.
std::optional<int> RequestId(const Orvel::Json::Value& answer);
/// The text member of an object, or none (also for a value that is not an object).
std::optional<std::string> Text(const Orvel::Json::Value& object, const char* key);
/// The bool member of an object, or none.
std::optional<bool> Bool(const Orvel::Json::Value& object, const char* key);
} // namespace PageAnswer
