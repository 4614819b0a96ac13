#pragma once
// On the root of every zone template: the renderers that take the level colour, and the switch of
// explosive pickups to the explosive ball's look.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{
class MeshRenderer;
}

class Zone : public Orvel::Behaviour
{
    ORVEL_REFLECT(Zone)
public:
    /// Name of the material given to explosive pickups.
    static constexpr const char* EXPLOSIVE_MATERIAL = "Ball Explosive";
    static constexpr const char* EXPLOSIVE_PICKUP_TAG = "Pickup Explosive";

    /// Sets the colour of each listed renderer's own material copy.
    void UpdateLevelColour(const glm::vec4& colour);
    /// Gives "Ball Explosive" to the mesh renderer of every active sphere-collider pickup tagged
    /// "Pickup Explosive" in the zone; does nothing (one error line) when the material is missing.
    void UpdatePickupsMaterial();

private:
    std::vector<Orvel::Ref<Orvel::MeshRenderer>> _meshRenderers;
};
