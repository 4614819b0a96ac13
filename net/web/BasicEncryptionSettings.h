#pragma once
// The key and addend of the text scrambler. The defaults are the program's own; a project can set its
// own in the assets folder (settings/scrambler.json: {"key": "<16 distinct lowercase letters>",
// "addend": <whole number from 1 to 4096>}); every key is optional. Texts scrambled with one pair of
// values unscramble only with the same pair.

#include <string>

struct BasicEncryptionSettings
{
    /// The asset path of the project's settings file, read on first use of the scrambler.
    static constexpr const char* kProjectFile = "settings/scrambler.json";
    /// The letter at position i stands for the hexadecimal digit i.
    static constexpr const char* DEFAULT_KEY = "kvtqhmzcxrwpjbnf";
    static constexpr int DEFAULT_ADDEND = 41;
    static constexpr int MAX_ADDEND = 4096;

    std::string key = DEFAULT_KEY;
    int addend = DEFAULT_ADDEND;

    /// Reads settings JSON text over `out`; false with one error line naming fileName (and `out`
    /// unchanged) when it is not an object or a value is bad.
    static bool Parse(const std::string& text, const std::string& fileName, BasicEncryptionSettings& out);
};
