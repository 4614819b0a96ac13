#pragma once
// The one line a headless run ends with, for scripts:
//   kingfall: frames=<n> score=<n> best=<n> level=<n> zones_completed=<n> states=<state,state,...>

#include "game/GlobalDefines.h"

#include "engine/core/Event.h"
#include "engine/scene/Object.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Orvel
{
class Engine;
}
class GameManager;

/// The name of a game state as the summary prints it ("PLAYING"), or its number when it has none.
std::string StateName(GameDefines::GlobalDefines::eGameState state);

class RunSummary
{
public:
    RunSummary() = default;
    ~RunSummary();
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    /// Subscribes to what the run reports (the game's state changes and counters).
    void Attach(Orvel::Engine& engine);
    /// Reads the counters after a frame.
    void Collect();
    void Print(std::FILE* out) const;

    int frames = 0;
    int score = 0;
    int best = 0;
    int level = 0;
    int zonesCompleted = 0;
    std::vector<std::string> states;

private:
    Orvel::Engine* _engine = nullptr;
    Orvel::Ref<GameManager> _subscribed;
    Orvel::EventId _subscription = 0;
    int _current = -1;
    std::vector<std::pair<int, int>> _pending;
};
