/*
 * Turns contacts and trigger entries into the loss of the player ball. Both hooks end in Touched,
 * which decides whether the hit counts, and RemoveBall then carries out the loss.
 */
#include "game/Obstacle.h"

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/GameObject.h"

namespace
{
using GD = GameDefines::GlobalDefines;
}

ORVEL_REGISTER_PLAIN_TYPE(Obstacle, Orvel::Behaviour);

void Obstacle::OnCreated()
{
    _gameManager = GameManager::_pInstance();
}

GameManager* Obstacle::Manager()
{
    // Looks the manager up again while the reference is empty, which covers an obstacle created
    // before the manager.
    if (!_gameManager)
        _gameManager = GameManager::_pInstance();
    return _gameManager.Get();
}

void Obstacle::OnContactBegin(const Orvel::Contact& contact)
{
    Touched(contact.other.Get());
}

void Obstacle::OnTriggerEnter(Orvel::Collider& other)
{
    Touched(&other.gameObject());
}

void Obstacle::Touched(Orvel::GameObject* other)
{
    GameManager* game = Manager();
    // The search goes up through the parents, so a hit on a child collider still finds its ball.
    Ball* ball = other ? other->GetComponentInParent<Ball>() : nullptr;
    if (!game || !ball || game->_pGameState() == GD::eGameState::ZONE_COMPLETE)
        return;
    if (ball == game->_pPlayerBall() && ball->_pBallState() == GD::eBallState::ON_RUNWAY)
        RemoveBall(*ball);
}

void Obstacle::RemoveBall(Ball& ball)
{
    GameManager* game = Manager();
    // The effect is requested before the ball goes back to its pool, while the ball is still in
    // play.
    if (game)
        game->BallExplosionEffect(ball);
    ball.ReturnToPool();
    if (game)
        game->SetPlayerNextBall(&ball);
    if (SoundManager* sound = SoundManager::_pInstance())
        sound->PlaySoundEffect(GD::eSoundEffect::FAIL);
}
