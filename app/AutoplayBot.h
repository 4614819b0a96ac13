#pragma once
// The self-playing demo's player: each frame it looks at the game and makes the pointer moves a person
// would make on the next frame, through the scripted input back-end. It taps to start, steers the player
// ball toward the nearest pickup ahead (away from obstacles), ends the aiming pause with a fresh press and
// drags to aim at the king, and presses the buttons of the game-over and results layers.

#include "engine/input/ScriptedInput.h"
#include "engine/runtime/EngineSystem.h"

#include "engine/scene/Object.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class GameManager;
class Obstacle;
class ScreenBase;

class AutoplayBot final : public Orvel::EngineSystem
{
public:
    /// Drives this back-end (owned by the input system).
    explicit AutoplayBot(Orvel::ScriptedInput& input) : _input(input) {}
    const char* SystemName() const override { return "AutoplayBot"; }

    void OnAfterUpdate() override;

private:
    enum class Phase
    {
        Idle,
        Steering,
        Aiming,
    };

    void Steer(GameManager& game);
    void Aim(GameManager& game);
    void Press(glm::vec2 at);
    void Release();
    /// Presses a screen's button (by object name) as a finger would; false when the screen is not
    /// settled on screen or the button cannot be used.
    bool PressButton(ScreenBase* screen, const std::string& name);
    /// The x the player ball should steer to: the nearest pickup ahead, nudged away from obstacles.
    float SteerTarget(const glm::vec3& ball) const;
    /// Looks the obstacles up again every so many frames (a search of the whole scene), not every frame.
    void RefreshObstacles();
    /// Degrees to turn the aim so that it points at the nearest king ahead (0 when none).
    float AimAngle(const glm::vec3& ball) const;

    Orvel::ScriptedInput& _input;
    Phase _phase = Phase::Idle;
    bool _held = false;
    glm::vec2 _pointer{270.0f, 300.0f};
    int _stateFrames = 0;
    int _lastState = -1;
    int _aimFrames = 0;
    std::vector<Orvel::Ref<Obstacle>> _obstacles;
    int _obstaclesAge = 1 << 20;
};
