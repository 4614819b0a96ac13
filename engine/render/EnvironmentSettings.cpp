/*
 * Copies a component's reflected fields into the shared Environment each time it is enabled.
 * Nothing is restored on disabling, so the values last until something else sets them.
 */
#include "engine/render/EnvironmentSettings.h"

#include "engine/render/Environment.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(EnvironmentSettings, Component)
{
    type.Field("_ambientColor", &EnvironmentSettings::_ambientColor)
        .Field("_fog", &EnvironmentSettings::_fog)
        .Field("_fogColor", &EnvironmentSettings::_fogColor)
        .Field("_fogStart", &EnvironmentSettings::_fogStart)
        .Field("_fogEnd", &EnvironmentSettings::_fogEnd);
}

void EnvironmentSettings::OnEnabled()
{
    Apply();
}

void EnvironmentSettings::Apply() const
{
    Environment::SetAmbientColor(_ambientColor);
    FogSettings fog;
    fog.enabled = _fog;
    fog.color = _fogColor;
    fog.start = _fogStart;
    fog.end = _fogEnd;
    // A refused range leaves the earlier fog standing, although the ambient colour has already
    // changed.
    Environment::SetFog(fog);
}

} // namespace Orvel
