#pragma once
// Start-up parameters a hosting web page would give the program. This build never runs in a page, so
// there are none.

#include <optional>
#include <string>
#include <string_view>

class BootParams
{
public:
    static constexpr const char* LOG_TAG = "[BootParams] ";
    static constexpr const char* PREPEND_FILE_PATH = "file:///";

    /// "file:///" followed by the application's data folder.
    static std::string FULL_DATA_PATH();
    /// The parameter's value; always none on this platform.
    static std::optional<std::string> GetBootParam(std::string_view name, bool doValidate);
};
