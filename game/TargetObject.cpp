/*
 * Decides what a contact or a fall does to a block or a king, and reports the outcome to the game,
 * score and sound managers. Each frame picks the collision layer from the player ball's state and
 * catches a king that has fallen. A contact first frees the body, then goes through the king's
 * rules before the scoring rules. CountHit and RemoveKing carry out the outcomes, and a ball's
 * fatal first hit runs them in that order.
 */
#include "game/TargetObject.h"

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"

#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace
{
using GD = GameDefines::GlobalDefines;
}

ORVEL_REGISTER_TYPE(TargetObject, Orvel::Behaviour)
{
    type.Field("_deathImpact", &TargetObject::_deathImpact)
        .Field("_isKing", &TargetObject::_isKing)
        .Field("_hasGivenScore", &TargetObject::_hasGivenScore)
        .Method("RemoveKing", &TargetObject::RemoveKing);
}

void TargetObject::OnCreated()
{
    _body = GetComponent<Orvel::Rigidbody>();
}

void TargetObject::OnFrameStep()
{
    GameManager* game = GameManager::_pInstance();
    const Ball* player = game ? game->_pPlayerBall() : nullptr;
    const bool flying = player && player->_pBallState() == GD::eBallState::MOVING_LEVEL;
    const int layer = flying ? FLIGHT_LAYER : PLAY_LAYER;
    if (gameObject().Layer() != layer)
        gameObject().SetLayer(layer);

    if (_isKing && transform().Position().y <= FALL_HEIGHT)
        RemoveKing();
}

void TargetObject::OnContactBegin(const Orvel::Contact& contact)
{
    // A king removed earlier in this batch of contacts is already out of play.
    if (!gameObject().ActiveInHierarchy())
        return;
    Orvel::GameObject* other = contact.other.Get();
    Ball* ball = other ? other->GetComponentInParent<Ball>() : nullptr;
    // Kinematic is lifted before the rules below, because the explosion push in CountHit cannot
    // move a kinematic body.
    if (Orvel::Rigidbody* body = _body.Get())
        body->SetKinematic(false);

    if (_isKing)
    {
        if (glm::length(contact.relativeVelocity) > _deathImpact)
        {
            // Counted before RemoveKing: when the zone completes, the UI manager adds the zone's
            // hits to the level's and zeroes them, so a later count would miss this zone's total.
            if (ball && !ball->_hasHitBlock())
                CountHit(*ball);
            RemoveKing();
            return;
        }
        if (other && other->CompareTag(BOARD_TAG))
        {
            RemoveKing();
            return;
        }
    }
    if (_hasGivenScore || !other || !other->CompareTag(BALL_TAG))
        return;
    if (ball && !ball->_hasHitBlock())
        CountHit(*ball);
    if (ScoreManager* score = ScoreManager::_pInstance())
        score->AddScore(1);
}

void TargetObject::CountHit(Ball& ball)
{
    // Marked first, so the ball's later contacts with this or another target fail the
    // _hasHitBlock() test and are not counted again.
    ball._hasHitBlock(true);
    GameManager* game = GameManager::_pInstance();
    if (game)
    {
        game->_hitsPerZone(game->_hitsPerZone() + 1);
        game->HitEffect(ball.transform().Position());
    }
    if (ball._pBallType() != GD::eBallType::EXPLOSIVE)
        return;
    if (game)
        game->ExplosiveBallEffect(ball.transform().Position());
    if (Orvel::Rigidbody* body = _body.Get())
        body->AddExplosionForce(ball._explosiveForce(), transform().Position(), ball._explosiveRadius(),
                                ball._explosiveUpForce(), Orvel::ForceMode::Impulse);
}

void TargetObject::RemoveKing()
{
    if (GameManager* game = GameManager::_pInstance())
        game->LevelComplete(transform());
    if (SoundManager* sound = SoundManager::_pInstance())
        sound->PlaySoundEffect(GD::eSoundEffect::BREAK);
    // Once inactive, the king makes OnContactBegin return at once, so further contacts of the same
    // batch do not complete the zone twice.
    gameObject().SetActive(false);
}
