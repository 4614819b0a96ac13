#pragma once
// The scene's lighting surroundings shared by every camera: the ambient colour lit materials get on top
// of the light, and linear distance fog. Reset to the defaults when a render system starts.

#include <glm/glm.hpp>

namespace Orvel
{

struct FogSettings
{
    bool enabled = false;
    glm::vec4 color{0.6f, 0.7f, 0.8f, 1.0f};
    /// Distance from the camera where fog begins, and where it hides everything.
    float start = 50.0f;
    float end = 300.0f;
};

class Environment
{
public:
    static const glm::vec4& AmbientColor();
    static void SetAmbientColor(const glm::vec4& colour);
    static const FogSettings& Fog();
    /// False with an error line (and no change) unless 0 <= start < end.
    static bool SetFog(const FogSettings& fog);
    static void Reset();
};

} // namespace Orvel
