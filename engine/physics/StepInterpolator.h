#pragma once
// Draws its object between the poses it had at the ends of the last two physics steps, as dynamic rigid
// bodies are drawn. For objects that game code moves in physics steps, such as a camera rig following a
// body: without it they would be drawn moving in steps while the bodies beside them glide. The transform
// stays where game code put it; a write between frames is drawn at once, where it was put.

#include "engine/physics/SteppedPose.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace Orvel
{
class PhysicsWorld;

class StepInterpolator : public Component
{
    ORVEL_REFLECT(StepInterpolator)
public:
    ~StepInterpolator() override;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;

    SteppedPose _drawn;
    /// The transform's version when the last step ended.
    unsigned _steppedVersion = 0;
    PhysicsWorld* _world = nullptr;
    int _worldIndex = -1;
};

} // namespace Orvel
