#pragma once
// A hazard on the runway: the player ball running into it (a contact or its trigger volume) while on
// the runway is destroyed and the next ball takes over. Followers and launched balls pass unharmed,
// and nothing happens while the zone is complete.

#include "game/GlobalDefines.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Ball;
class GameManager;

class Obstacle : public Orvel::Behaviour
{
    ORVEL_REFLECT(Obstacle)
public:
    /// Destroys the ball: its death effect, back to its pool, the next ball becomes the player, the
    /// fail sound.
    void RemoveBall(Ball& ball);

    // Engine hooks.
    void OnCreated() override;
    void OnContactBegin(const Orvel::Contact& contact) override;
    void OnTriggerEnter(Orvel::Collider& other) override;

private:
    void Touched(Orvel::GameObject* other);
    GameManager* Manager();

    Orvel::Ref<GameManager> _gameManager;
};
