/*
 * Keeps a light listed in the RenderRegistry while it is enabled, and finds the main light as the
 * first one in that list.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(Light, Component)
{
    type.Field("_color", &Light::_color).Field("_intensity", &Light::_intensity);
}

Light::~Light()
{
    // Covers a light destroyed without being disabled first, which would otherwise leave its
    // pointer in the list.
    RenderRegistry::Remove(*this);
}

Light* Light::Main()
{
    const auto& lights = RenderRegistry::Lights();
    return lights.empty() ? nullptr : lights.front();
}

glm::vec3 Light::Direction() const
{
    return transform().Forward();
}

void Light::OnEnabled()
{
    RenderRegistry::Add(*this);
}
void Light::OnDisabled()
{
    RenderRegistry::Remove(*this);
}

} // namespace Orvel
