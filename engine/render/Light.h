#pragma once
// A directional light: it shines along its transform's forward axis with a colour and an intensity.
// Lit materials take the first enabled light; with none they show their colour unshaded.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Orvel
{

class Light : public Component
{
    ORVEL_REFLECT(Light)
public:
    /// The first enabled light on an active object, or null.
    static Light* Main();

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& colour) { _color = colour; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// The direction the light travels, in world space.
    glm::vec3 Direction() const;

    void OnEnabled() override;
    void OnDisabled() override;
    ~Light() override;

private:
    glm::vec4 _color{1.0f};
    float _intensity = 1.0f;
};

} // namespace Orvel
