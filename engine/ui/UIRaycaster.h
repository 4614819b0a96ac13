#pragma once
// Finds the UI graphics under a screen point, front to back: root canvases from the front, and within a
// canvas the graphics drawn last first. A graphic counts when it is enabled, is a raycast target, its
// groups block raycasts, the point is inside its clip rectangle and its rectangle (which must not be
// negative), and its own hit test agrees. Group alpha does not matter: a transparent graphic still
// takes hits unless its group lets rays through.

#include "engine/ui/UIEventData.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{

class UIRaycaster
{
public:
    /// The front-most graphic under the point; false when there is none.
    static bool RaycastTop(const glm::vec2& screen, UIRaycastHit& hit);
    /// Every graphic under the point, front to back (out is cleared first).
    static void RaycastAll(const glm::vec2& screen, std::vector<UIRaycastHit>& out);
};

} // namespace Orvel
