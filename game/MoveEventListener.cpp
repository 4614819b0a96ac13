/*
 * Ties a scene object's position to the level manager's move event. Enabling adds a handler that
 * calls MoveLevel; disabling or destroying removes it.
 */
#include "game/MoveEventListener.h"

#include "game/LevelManager.h"

#include "engine/scene/Transform.h"

ORVEL_REGISTER_TYPE(MoveEventListener, Orvel::Behaviour)
{
    type.Method("MoveLevel", &MoveEventListener::MoveLevel);
}

void MoveEventListener::OnEnabled()
{
    // Dropping an earlier subscription first keeps a single handler, so one event never moves the
    // object twice.
    Unsubscribe();
    LevelManager* levels = LevelManager::_pInstance();
    if (!levels)
        return;
    _subscribedTo = levels;
    _moveHandler = levels->_moveObjectEvent.Add([this] { MoveLevel(); });
}

void MoveEventListener::OnDisabled()
{
    Unsubscribe();
}

void MoveEventListener::OnDestroyed()
{
    Unsubscribe();
}

void MoveEventListener::Unsubscribe()
{
    // Removal goes to the manager that issued the id, not to whichever instance is current.
    if (LevelManager* levels = _subscribedTo.Get())
        levels->_moveObjectEvent.Remove(_moveHandler);
    _subscribedTo = nullptr;
    _moveHandler = 0;
}

void MoveEventListener::MoveLevel()
{
    if (LevelManager* levels = LevelManager::_pInstance())
        transform().Translate(glm::vec3(0.0f, 0.0f, -levels->_pLevelOffset()));
}
