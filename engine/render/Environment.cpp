/*
 * Holds the ambient colour and fog as process-wide values that are read by reference and replaced
 * whole. Fog is checked before it is stored, so readers can rely on a finite range with end above
 * start.
 */
#include "engine/render/Environment.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace Orvel
{
namespace
{
const glm::vec4 kDefaultAmbient{0.35f, 0.35f, 0.4f, 1.0f};
glm::vec4 g_ambient = kDefaultAmbient;
FogSettings g_fog;
} // namespace

const glm::vec4& Environment::AmbientColor()
{
    return g_ambient;
}
void Environment::SetAmbientColor(const glm::vec4& colour)
{
    g_ambient = colour;
}
const FogSettings& Environment::Fog()
{
    return g_fog;
}

bool Environment::SetFog(const FogSettings& fog)
{
    // Written as a negated test so that a NaN in either distance fails it too. Start needs no
    // finite check of its own, being below a finite end.
    if (!(fog.start >= 0.0f && fog.end > fog.start && std::isfinite(fog.end)))
    {
        LogError("Environment: fog needs 0 <= start < end, got " + std::to_string(fog.start) + " and " +
                 std::to_string(fog.end));
        return false;
    }
    g_fog = fog;
    return true;
}

void Environment::Reset()
{
    g_ambient = kDefaultAmbient;
    g_fog = FogSettings{};
}

} // namespace Orvel
