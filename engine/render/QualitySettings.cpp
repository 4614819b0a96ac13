/*
 * Keeps a fixed table of quality levels and the index of the one in use. A switch only stores a
 * new index, so code that asks for the current level, as the renderer does while drawing, sees the
 * change at its next call.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

#include <array>
#include <limits>
#include <string>

namespace Orvel
{
namespace
{
constexpr std::array<QualityLevel, 3> kQualityLevels = {{
    {"Low", 150, false},
    {"Medium", 600, true},
    {"High", std::numeric_limits<int>::max(), true},
}};
// Starts at the last entry, index 2. SetQualityLevel checks the range before it stores an index,
// so this one stays valid and Current() can use it unchecked.
int g_qualityLevel = static_cast<int>(kQualityLevels.size()) - 1;
} // namespace

std::span<const QualityLevel> QualitySettings::Levels()
{
    return kQualityLevels;
}

int QualitySettings::GetQualityLevel()
{
    return g_qualityLevel;
}

const QualityLevel& QualitySettings::Current()
{
    return kQualityLevels[static_cast<std::size_t>(g_qualityLevel)];
}

bool QualitySettings::SetQualityLevel(int index)
{
    if (index < 0 || index >= LevelCount())
    {
        LogWarning(std::string(LOG_TAG) + "There is no quality level " + std::to_string(index) +
                   " (levels 0 to " + std::to_string(LevelCount() - 1) + "); the level stays " +
                   Current().name);
        return false;
    }
    if (index != g_qualityLevel)
        Log(std::string(LOG_TAG) + "Quality level: " + kQualityLevels[static_cast<std::size_t>(index)].name);
    g_qualityLevel = index;
    return true;
}

} // namespace Orvel
