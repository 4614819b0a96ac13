#pragma once
// The current selection of the UI: one object (a control with focus) or none. Changing it sends the
// deselect event to the old object's select handlers, then the select event to the new one's. A change
// asked for while a change is being sent is refused with an error line.

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Orvel
{

class UISelection
{
public:
    /// The selected object, or null (also once it is destroyed).
    static GameObject* Current();
    /// Selects an object (null clears); false when refused during another change.
    static bool Set(GameObject* object);
};

} // namespace Orvel
