#pragma once
// A breakable block of a zone or, with _isKing set, the king whose fall completes the zone. It stays
// kinematic until its first contact. Contacts with "Ball"-tagged objects score points and count each
// ball's first hit (an explosive ball's first counted hit also blows the target away); the king falls
// on a contact faster than _deathImpact, on touching the "Board", or once below y -8.

#include "game/GlobalDefines.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Orvel
{
class Rigidbody;
}
class Ball;

class TargetObject : public Orvel::Behaviour
{
    ORVEL_REFLECT(TargetObject)
public:
    /// Targets stand on this layer while the player ball flies to the next zone.
    static constexpr int FLIGHT_LAYER = 9;
    /// And on this one otherwise.
    static constexpr int PLAY_LAYER = 11;
    /// A king at or below this height fell off its zone.
    static constexpr float FALL_HEIGHT = -8.0f;
    /// Tag of the surface whose touch removes the king.
    static constexpr const char* BOARD_TAG = "Board";
    static constexpr const char* BALL_TAG = "Ball";

    /// Completes the zone with this king: the game manager's king effect and ZONE_COMPLETE, the break
    /// sound, and the king deactivated.
    void RemoveKing();

    bool _pIsKing() const { return _isKing; }

    // Engine hooks.
    void OnCreated() override;
    void OnFrameStep() override;
    void OnContactBegin(const Orvel::Contact& contact) override;

private:
    /// The ball's first counted hit: the zone's hit counter and, for an explosive ball, its explosion.
    void CountHit(Ball& ball);

    float _deathImpact = 30.0f;
    bool _isKing = false;
    Orvel::Ref<Orvel::Rigidbody> _body;
    bool _hasGivenScore = false;
};
