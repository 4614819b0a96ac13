#pragma once
// Event data as the text-to-text maps some services take.

#include "services/analytics/IAnalyticsSystem.h"

#include <map>
#include <string>

namespace KorvaEngine::Analytics
{
/// Every key with its value's text form (texts as they are, other values as JSON); empty for null.
std::map<std::string, std::string> CopyEventDataFrom(const AnalyticsData& eventData);
} // namespace KorvaEngine::Analytics
