#include "app/RunSummary.h"

#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/GlobalDefines.h"

namespace
{
using GD = GameDefines::GlobalDefines;

std::string StateName(GD::eGameState state)
{
    for (const auto& [value, name] : Orvel::EnumNames<GD::eGameState>::Names())
        if (value == state)
            return std::string(name);
    return std::to_string(static_cast<int>(state));
}
} // namespace

RunSummary::~RunSummary()
{
    if (GameManager* game = _subscribed.Get())
        game->_gameStateChangedEvent.Remove(_subscription);
}

void RunSummary::Attach(Orvel::Engine& engine) { _engine = &engine; }

void RunSummary::Collect()
{
    frames = Orvel::Time::frameCount();
    GameManager* game = GameManager::_pInstance();
    if (game && game != _subscribed.Get())
    {
        // The game scene arrives after start-up; its states are recorded from then on.
        if (GameManager* old = _subscribed.Get())
            old->_gameStateChangedEvent.Remove(_subscription);
        _subscribed = game;
        _subscription = game->_gameStateChangedEvent.Add([this](GD::eGameState, GD::eGameState now) {
            states.push_back(StateName(now));
            if (now == GD::eGameState::ZONE_COMPLETE)
                ++zonesCompleted;
        });
    }
}

void RunSummary::Print(std::FILE* out) const
{
    std::string joined;
    for (const auto& s : states)
        joined += (joined.empty() ? "" : ",") + s;
    std::fprintf(out, "kingfall: frames=%d score=%d best=%d level=%d zones_completed=%d states=%s\n", frames, score,
                 best, level, zonesCompleted, joined.c_str());
    std::fflush(out);
}
