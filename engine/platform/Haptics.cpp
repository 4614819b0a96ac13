/*
 * Turns a feedback kind into a rumble on one gamepad, or into a log line when no rumble started.
 * The calls share one stored instance id: RumbleController checks the gamepad behind it, looks for
 * another when it no longer serves, and leaves the chosen one open between calls. Trigger and
 * IsAvailable both go through it, so even the availability query may open a device. Release closes
 * that device and has to run while SDL's controller layer is still up.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace Orvel
{
namespace
{
// The gamepad used for rumble, by instance id (a stale id simply finds nothing).
SDL_JoystickID s_controllerId = -1;

// The opened gamepad that can rumble, opening the first attached one when needed; null when there is none.
SDL_GameController* RumbleController()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
    {
        // Handles do not outlive the controller layer, so the id is forgotten without a close
        // call.
        s_controllerId = -1;
        return nullptr;
    }
    if (s_controllerId >= 0)
    {
        SDL_GameController* current = SDL_GameControllerFromInstanceID(s_controllerId);
        if (current != nullptr && SDL_GameControllerGetAttached(current) &&
            SDL_GameControllerHasRumble(current))
            return current;
        // An unplugged gamepad still has its handle open; it must be closed before the id that
        // leads to it is lost.
        if (current != nullptr)
            SDL_GameControllerClose(current);
        s_controllerId = -1;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        if (!SDL_IsGameController(i))
            continue;
        // Rumble support can be asked only of an opened device, so each candidate is opened first
        // and closed again when it lacks it.
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr)
            continue;
        if (SDL_GameControllerHasRumble(controller))
        {
            s_controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            return controller;
        }
        SDL_GameControllerClose(controller);
    }
    return nullptr;
}
} // namespace

bool Haptics::Trigger(Kind kind)
{
    const Pattern pattern = PatternOf(kind);
    SDL_GameController* controller = RumbleController();
    if (controller != nullptr && SDL_GameControllerRumble(controller, pattern.lowFrequency,
                                                          pattern.highFrequency, pattern.durationMs) == 0)
        return true;
    // Formatted on the stack: a launch triggers feedback every few frames and must not allocate.
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%s%s feedback (no gamepad that can rumble)", LOG_TAG,
                                     KindName(kind));
    // snprintf returns the untruncated length, or a negative value on failure; clamping to 0..95
    // keeps the view inside the buffer and leaves out the terminator. "Medium impact" gives 10 +
    // 13 + 38 = 61 characters.
    Log(std::string_view(line,
                         static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof line) - 1))));
    return false;
}

bool Haptics::IsAvailable()
{
    return RumbleController() != nullptr;
}

Haptics::Pattern Haptics::PatternOf(Kind kind)
{
    switch (kind)
    {
    case Kind::SELECTION:
        return {0, 12000, 20};
    case Kind::SUCCESS:
        return {16000, 32000, 120};
    case Kind::WARNING:
        return {24000, 24000, 160};
    case Kind::FAILURE:
        return {40000, 20000, 240};
    case Kind::LIGHT_IMPACT:
        return {8000, 20000, 30};
    case Kind::MEDIUM_IMPACT:
        return {24000, 36000, 45};
    case Kind::HEAVY_IMPACT:
        return {48000, 52000, 70};
    }
    // Reached only by a value outside the enumeration; the pattern is then zero strength for zero
    // milliseconds.
    return {};
}

const char* Haptics::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::SELECTION:
        return "Selection";
    case Kind::SUCCESS:
        return "Success";
    case Kind::WARNING:
        return "Warning";
    case Kind::FAILURE:
        return "Failure";
    case Kind::LIGHT_IMPACT:
        return "Light impact";
    case Kind::MEDIUM_IMPACT:
        return "Medium impact";
    case Kind::HEAVY_IMPACT:
        return "Heavy impact";
    }
    return "Unknown";
}

void Haptics::Release()
{
    // With the layer down the handle is already gone, so only the id is reset.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 && s_controllerId >= 0)
    {
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(s_controllerId))
            SDL_GameControllerClose(controller);
    }
    s_controllerId = -1;
}

} // namespace Orvel
