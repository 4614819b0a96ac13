#pragma once
// The records handed to UI event handlers: the selection events' record, a hit of a pointer ray, and
// the pointer's state for pointer events (where it is, where it went down, what it hit, what it is
// pressing and dragging).

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>

namespace Orvel
{
class Canvas;
class Graphic;

/// Record of a select or deselect event.
struct UIEventData
{
    /// The object selected when the event is sent (none when the selection is cleared).
    GameObject* selectedObject = nullptr;
};

/// A graphic under a screen point.
struct UIRaycastHit
{
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    /// The point on the graphic's plane, in world space and in the graphic's local space.
    glm::vec3 worldPosition{0.0f};
    glm::vec2 localPosition{0.0f};
    glm::vec2 screenPosition{0.0f};
    /// Draw depth within its canvas (higher is in front).
    int depth = -1;

    bool IsValid() const { return graphic != nullptr; }
};

struct PointerEventData : UIEventData
{
    /// Pixels from the bottom-left corner.
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    /// What is under the pointer now, and what was under it when it went down.
    UIRaycastHit currentRaycast;
    UIRaycastHit pressRaycast;
    /// The objects that took the press, the hover and the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
    /// Releasing over the pressed object now counts as a click.
    bool eligibleForClick = false;
    /// A drag begins only past the drag threshold; a handler may clear this when the press begins
    /// (in its potential-drag event) to follow the pointer at once.
    bool useDragThreshold = true;
    /// The event came from a simulated finger rather than the input device.
    bool simulated = false;
};

} // namespace Orvel
