/*
 * Computes MD5 through OpenSSL's EVP interface and spells the digest in hexadecimal; the text
 * overload views its bytes in place and hands them to the byte overload.
 */
#include "engine/platform/Md5.h"

#include "engine/core/Log.h"

#include <memory>
#include <openssl/evp.h>

namespace Orvel
{

std::string Md5::Hex(std::span<const std::uint8_t> bytes)
{
    // The deleter frees the context on every return path, including the failed one.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
    {
        LogError("[Md5] The digest could not be computed");
        return {};
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
    {
        // High half first, so the byte 0xa7 becomes "a7" and a leading zero is kept.
        hex += DIGITS[digest[i] >> 4];
        hex += DIGITS[digest[i] & 0x0f];
    }
    return hex;
}

std::string Md5::Hex(std::string_view text)
{
    return Hex(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace Orvel
