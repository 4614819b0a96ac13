#pragma once
// The input back-end for the window: mouse, touch, keyboard, the first game controller and an
// accelerometer (a phone's, or a controller's) from SDL. It reads the window's events for the frame.

#include "engine/input/InputBackend.h"

#include <cstdint>
#include <memory>

typedef struct _SDL_GameController SDL_GameController;
struct _SDL_Sensor;
typedef struct _SDL_Sensor SDL_Sensor;
union SDL_Event;

namespace Orvel
{
class Window;

class SdlInput : public InputBackend
{
public:
    /// Stick values below this magnitude read as zero.
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr int kMaxFingers = 10;

    explicit SdlInput(std::shared_ptr<Window> window);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    const char* BackendName() const override { return "SDL"; }
    void Poll(InputState& state) override;

private:
    void Handle(const SDL_Event& event, InputState& state);
    void OpenController(int deviceIndex);
    void CloseController();
    void ReadController(InputState& state);
    void ReadSensor(InputState& state);
    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 FingerPixels(float x, float y) const;
    int FingerSlot(std::int64_t fingerId) const;

    std::shared_ptr<Window> _window;
    SDL_GameController* _controller = nullptr;
    std::int32_t _controllerId = -1;
    bool _controllerAccel = false;
    SDL_Sensor* _sensor = nullptr;
    std::int64_t _fingers[kMaxFingers] = {};
    int _fingerCount = 0;
    /// The finger that drives the primary pointer, or -1 (the mouse drives it then).
    std::int64_t _primaryFinger = -1;
    bool _subsystems = false;
};

} // namespace Orvel
