#pragma once
// Puts a scene's ambient colour and fog into the environment when it is enabled, so scene files can
// set them.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Orvel
{

class EnvironmentSettings : public Component
{
    ORVEL_REFLECT(EnvironmentSettings)
public:
    void OnEnabled() override;
    /// Applies the settings now (they are applied again whenever the component is enabled).
    void Apply() const;

private:
    glm::vec4 _ambientColor{0.35f, 0.35f, 0.4f, 1.0f};
    bool _fog = false;
    glm::vec4 _fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float _fogStart = 50.0f;
    float _fogEnd = 300.0f;
};

} // namespace Orvel
