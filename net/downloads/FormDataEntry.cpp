/*
 * Builds one form field, storing a missing value as empty text.
 */
#include "net/downloads/FormDataEntry.h"

#include "engine/core/Log.h"

FormDataEntry::FormDataEntry(std::string key_, std::optional<std::string> value_, bool doEncrypt_)
    : key(std::move(key_)), value(value_.value_or(std::string())), doEncrypt(doEncrypt_)
{
    // Tests the parameter, as `value` can no longer tell missing from empty.
    if (!value_)
        Orvel::LogError("FormDataEntry created with NULL value. Key [" + key + "]");
}
