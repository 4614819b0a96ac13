#pragma once
// One form field of a request: its key, its value and whether the form-data scrambler scrambles it.

#include <optional>
#include <string>

class FormDataEntry
{
public:
    static constexpr const char* LOG_TAG = "[FormDataEntry] ";

    /// A missing value logs "FormDataEntry created with NULL value. Key [key]"; the entry is still made,
    /// with an empty value.
    FormDataEntry(std::string key, std::optional<std::string> value, bool doEncrypt = false);

    std::string key;
    std::string value;
    bool doEncrypt = false;
};
