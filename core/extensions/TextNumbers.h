#pragma once
// Strict parsing of the texts that configuration values arrive as: boolean words and numbers, with
// surrounding white space allowed and nothing else left over. Used by the JSON extensions.

#include <cstdint>
#include <string_view>

namespace KorvaEngine::TextNumbers
{

/// "true" or "false" in any letter case.
bool ParseBoolWord(std::string_view text, bool& result);
/// An optionally signed decimal whole number that fits 64 bits.
bool ParseInt64(std::string_view text, std::int64_t& result);
/// An optionally signed decimal whole number that fits 32 bits.
bool ParseInt32(std::string_view text, int& result);
/// A decimal or exponent number, or nan / inf.
bool ParseDouble(std::string_view text, double& result);

} // namespace KorvaEngine::TextNumbers
