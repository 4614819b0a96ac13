#pragma once
// One form field of a web request: its key, its value and whether the form-data scrambler scrambles it.

#include <string>
#include <utility>

struct FormDataEntry
{
    FormDataEntry(std::string key, std::string value, bool doEncrypt)
        : key(std::move(key)), value(std::move(value)), doEncrypt(doEncrypt)
    {
    }

    bool operator==(const FormDataEntry&) const = default;

    std::string key;
    std::string value;
    bool doEncrypt = false;
};
