/*
 * Puts the shared tag in brackets before a message and hands the line to the engine log function
 * of the matching level, so all three levels share one format.
 */
#include "services/social/KorvaFacebookLogger.h"

#include "engine/core/Log.h"

#include <string>

namespace
{
std::string Line(std::string_view message)
{
    std::string line = "[";
    line += KorvaFacebookLogger::TAG;
    line += "] ";
    line += message;
    return line;
}
} // namespace

void KorvaFacebookLogger::Log(std::string_view message)
{
    Orvel::Log(Line(message));
}

void KorvaFacebookLogger::LogWarning(std::string_view message)
{
    Orvel::LogWarning(Line(message));
}

void KorvaFacebookLogger::LogError(std::string_view message)
{
    Orvel::LogError(Line(message));
}
