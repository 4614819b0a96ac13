#pragma once
// Starts the game's music through the sound facade when the game scene first runs.

#include "engine/reflect/TypeRegistry.h"

#include <string>

class GameMusic : public Orvel::Behaviour
{
    ORVEL_REFLECT(GameMusic)
public:
    static constexpr const char* LOG_TAG = "[GameMusic] ";

    /// Plays `_musicGroup`, fading in over `_crossFadeTime` real seconds; without a facade, one warning.
    void OnFirstActive() override;

private:
    std::string _musicGroup = "Game";
    float _crossFadeTime = 2.0f;
};
