#pragma once
// Put on any scene object that must move with the world: while enabled it moves back by one zone
// length each time the level manager re-centres the world. A listener disabled during a move stays
// one zone length out of step.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class LevelManager;

class MoveEventListener : public Orvel::Behaviour
{
    ORVEL_REFLECT(MoveEventListener)
public:
    /// Moves the own object back by the level manager's zone length along z.
    void MoveLevel();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Unsubscribe();

    Orvel::Ref<LevelManager> _subscribedTo;
    Orvel::EventId _moveHandler = 0;
};
