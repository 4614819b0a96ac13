#pragma once
// The web bridge's log lines: "[QFB-Orvel] " + message, at the three levels. Callers pass request ids
// and outcomes only; access tokens, e-mail addresses and whole page answers are never logged.

#include <string_view>

class KorvaFacebookLogger
{
public:
    static constexpr const char* TAG = "QFB-Orvel";

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};
