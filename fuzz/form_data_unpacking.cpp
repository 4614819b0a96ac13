// Feeds arbitrary text to the form-data unpacker as a scrambled packed field, and as plain text packed
// and unpacked again: any input must unpack or fail with the fields unchanged, never crash.

#include "engine/core/Log.h"
#include "net/web/BasicEncryption.h"
#include "net/web/FormDataEncryption.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    FormDataEncryption::FormData raw = {{"p", text, true}};
    const FormDataEncryption::FormData before = raw;
    if (!FormDataEncryption::DecryptImmediate(raw, std::nullopt, std::string("p")) && raw != before)
        std::abort();

    // The text scrambled as a packed field's content: unpacking must not crash either way.
    if (const std::optional<std::string> scrambled = BasicEncryption::EncryptImmediateFast(text))
    {
        FormDataEncryption::FormData packed = {{"p", *scrambled, true}};
        (void)FormDataEncryption::DecryptImmediate(packed, std::nullopt, std::string("p"));
    }

    // Any field packs and unpacks back to itself.
    FormDataEncryption::FormData fields = {{text, text, true}};
    if (FormDataEncryption::EncryptImmediate(fields, std::nullopt, std::string("p")))
    {
        if (!FormDataEncryption::DecryptImmediate(fields, std::nullopt, std::string("p")) ||
            fields.size() != 1 || fields[0].key != text || fields[0].value != text)
            std::abort();
    }
    return 0;
}
