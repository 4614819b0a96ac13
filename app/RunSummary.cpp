/*
 * Gathers a run's results and writes them as one line. Each Collect copies the counters and, when
 * a different GameManager appears, moves the subscription to it. Between those calls the
 * subscribed handler appends the states entered, so no change is recorded before the first Collect
 * that finds a game. Print shows what the last Collect and the handler left behind.
 */
#include "app/RunSummary.h"

#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/GlobalDefines.h"
#include "game/LevelManager.h"
#include "game/ScoreManager.h"

namespace
{
using GD = GameDefines::GlobalDefines;
} // namespace

std::string StateName(GD::eGameState state)
{
    for (const auto& [value, name] : Orvel::EnumNames<GD::eGameState>::Names())
        if (value == state)
            return std::string(name);
    return std::to_string(static_cast<int>(state));
}

RunSummary::~RunSummary()
{
    // The handler captures this object, so a game that outlives the summary must not keep it.
    if (GameManager* game = _subscribed.Get())
        game->_gameStateChangedEvent.Remove(_subscription);
}

void RunSummary::Attach(Orvel::Engine& engine)
{
    _engine = &engine;
}

void RunSummary::Collect()
{
    frames = Orvel::Time::frameCount();
    // Without a manager the previous values stay, so the summary keeps the last ones seen.
    if (ScoreManager* scores = ScoreManager::_pInstance())
    {
        score = scores->_pCurrentScore();
        best = scores->_pBestScore();
    }
    if (LevelManager* levels = LevelManager::_pInstance())
        level = levels->_pVirtualLevel();
    GameManager* game = GameManager::_pInstance();
    if (game && game != _subscribed.Get())
    {
        // The game scene arrives after start-up; its states are recorded from then on.
        if (GameManager* old = _subscribed.Get())
            old->_gameStateChangedEvent.Remove(_subscription);
        _subscribed = game;
        // The chain starts from the state the game is already in, which is not itself listed.
        _current = static_cast<int>(game->_pGameState());
        _subscription = game->_gameStateChangedEvent.Add(
            [this](GD::eGameState previous, GD::eGameState now)
            {
                // A handler that writes a state inside the event raises the nested change before later
                // handlers see the outer one: keep changes until they join the chain of states entered.
                _pending.emplace_back(static_cast<int>(previous), static_cast<int>(now));
                // Say _current is 1 and a nested 2 to 3 arrives before its outer 1 to 2. The first
                // joins nothing and waits; the second joins, and the rescan then joins the first,
                // so states gains 2, then 3.
                for (bool joined = true; joined;)
                {
                    joined = false;
                    for (auto it = _pending.begin(); it != _pending.end(); ++it)
                        if (it->first == _current)
                        {
                            _current = it->second;
                            states.push_back(StateName(static_cast<GD::eGameState>(_current)));
                            if (_current == static_cast<int>(GD::eGameState::ZONE_COMPLETE))
                                ++zonesCompleted;
                            // Erasing invalidates the iterator, so the scan restarts.
                            _pending.erase(it);
                            joined = true;
                            break;
                        }
                }
            });
    }
}

void RunSummary::Print(std::FILE* out) const
{
    std::string joined;
    for (const auto& s : states)
        joined += (joined.empty() ? "" : ",") + s;
    std::fprintf(out, "kingfall: frames=%d score=%d best=%d level=%d zones_completed=%d states=%s\n", frames,
                 score, best, level, zonesCompleted, joined.c_str());
    std::fflush(out);
}
