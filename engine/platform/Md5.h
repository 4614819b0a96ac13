#pragma once
// MD5 digests written as 32 lowercase hexadecimal digits (for identifiers and cache keys, not security).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Orvel
{

class Md5
{
public:
    /// The digest of the bytes; an empty text (one error line) if the digest could not be computed.
    static std::string Hex(std::span<const std::uint8_t> bytes);
    /// The digest of the text's bytes as they are (UTF-8 stays UTF-8).
    static std::string Hex(std::string_view text);
};

} // namespace Orvel
