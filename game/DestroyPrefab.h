#pragma once
// On an effect template: returns the spawned instance to its pool after _lifeTime seconds of game
// time (so effects freeze while the game is paused).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

class DestroyPrefab : public Orvel::Behaviour
{
    ORVEL_REFLECT(DestroyPrefab)
public:
    /// Returns the own object to its pool at once (deactivates it when no pool spawned it).
    void Destroy();

    void OnEnabled() override;
    void OnFrameStep() override;

private:
    float _lifeTime = 2.0f;
    float _timer = 0.0f;
};
