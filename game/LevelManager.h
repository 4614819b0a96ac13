#pragma once
// The world of zones along the z axis. Spawns zones (and scenery) ahead of the player from the level
// list, which repeats once it is exhausted; starts the flight to the next zone when a zone is finished,
// detects the landing and then moves the whole world back by one zone length, so that play always
// happens near the origin. Rebuilds the current level on retry and on return to the title, keeps the
// level counters shown to the player and saved, and raises the events that the progress bar, the
// analytics hooks and every MoveEventListener use. Zone instances belong to the scene; the lists here
// hold handles only.

#include "game/GlobalDefines.h"
#include "game/Level.h"
#include "game/Singleton.h"

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{
class ParticleSystem;
}

class Ball;
class GameManager;

class LevelManager : public Singleton<LevelManager>
{
    ORVEL_REFLECT(LevelManager)
public:
    static constexpr const char* LOG_TAG = "[LevelManager] ";
    using eGameState = GameDefines::GlobalDefines::eGameState;
    using eBallState = GameDefines::GlobalDefines::eBallState;
    using ObjectList = std::vector<Orvel::Ref<Orvel::GameObject>>;

    /// Zones kept active; the oldest beyond this is retired when the next one is spawned.
    static constexpr int MAX_ACTIVE_ZONES = 3;
    /// Scenery instances kept; the oldest beyond this goes back to its pool.
    static constexpr int MAX_ACTIVE_BUILDINGS = 3;
    /// Ready instances made for each building template at creation.
    static constexpr int BUILDING_POOL_SIZE = 3;
    /// Zones spawned when a level is (re)built: the one played and the one after it.
    static constexpr int ZONES_AHEAD = 2;

    /// Raised after the world was moved back by one zone length.
    Orvel::Event<> _moveObjectEvent;
    /// Raised at start with the virtual level loaded.
    Orvel::Event<int> _onLevelLoaded;
    /// Raised with the new virtual level when a level was finished.
    Orvel::Event<int> _onLevelComplete;
    /// Raised when a zone was finished, before the next zone is spawned.
    Orvel::Event<> _onZoneComplete;

    // Start and rebuild.
    /// Recycles pooled objects, loads the saved level number and spawns the first zones.
    void Init();
    /// Recycles every object currently spawned from any pool.
    void CleanUp();
    /// Reads the virtual level from "SAVE_VIRTUAL" (1 when absent), logs it and raises _onLevelLoaded.
    void LoadLevel();
    /// A returning player: rebuilds the saved level from its first zone.
    void LoadLevelPrefabs();
    /// After a game over: destroys the zones, resets the player and camera, rebuilds the current level
    /// from its first zone and writes PLAYING.
    void Retry(bool addBall);
    /// Before returning to the title: as Retry, but clears the roster and writes no game state.
    void Reset(bool addBall);

    // Zones.
    /// Spawns the zone at this index of level _level at _zOffset, with a building, and colours it.
    /// Nothing is spawned (one error line) when the level or zone does not exist.
    void SpawnZone(int index);
    /// A zone was finished: spawns the next zone, starts the flight and retires the oldest zone.
    void NextZone();
    /// Moves balls, zones, buildings, the camera rig and every MoveEventListener back one zone length.
    void MoveObjectsToOrigin();

    // Progress.
    /// Logs and saves the virtual level under "SAVE_VIRTUAL" (the store is flushed).
    void SaveLevel();
    /// A level was finished (the progress bar already counted it): LEVEL_COMPLETE, saved, announced.
    void LevelComplete();

    // Queries.
    /// The number of zones in the levels before this one (all levels for the list's size).
    int ZonesBefore(int level) const;
    /// The level exists and holds at least one zone.
    bool HasZones(int level) const;

    // Properties.
    /// Where balls start LAUNCHING (a ball whose z reaches its z); null when the scene sets none.
    Orvel::Transform* _pLaunchPoint() const { return _launchPoint ? &_launchPoint->transform() : nullptr; }
    /// The target of the flight to the next zone; null when the scene sets none.
    Orvel::Transform* _pLandPoint() const { return _landPoint ? &_landPoint->transform() : nullptr; }
    const std::vector<Level>& _pLevels() const { return _levels; }
    int _pZone() const { return _zone; }
    int _pLevel() const { return _level; }
    const ObjectList& _pActiveZoneObjects() const { return _activeZoneObjects; }
    float _pLevelOffset() const { return _levelOffset; }
    void _pLevelOffset(float offset) { _levelOffset = offset; }
    float _pZOffset() const { return _zOffset; }
    void _pZOffset(float offset) { _zOffset = offset; }
    int _pZoneCounter() const { return _zoneCounter; }
    void _pZoneCounter(int counter) { _zoneCounter = counter; }
    Orvel::ParticleSystem* _pLevelCompleteParticles() const;
    void _pLevelCompleteParticles(Orvel::ParticleSystem* particles);
    Orvel::ParticleSystem* _pZoneCompleteParticles() const;
    void _pZoneCompleteParticles(Orvel::ParticleSystem* particles);
    int _pVirtualLevel() const { return _virtualLevel; }
    void _pVirtualLevel(int level) { _virtualLevel = level; }
    int _pVirtualZone() const { return _virtualZone; }
    void _pVirtualZone(int zone) { _virtualZone = zone; }
    /// A flight to the next zone is under way and the landing test runs.
    bool _pDistanceCheck() const { return _distanceCheck; }
    const ObjectList& _pZonesToDestroy() const { return _zonesToDestroy; }
    const ObjectList& _pActiveBuildings() const { return _activeBuildings; }

    // Engine hooks.
    /// While the scene's screens are still being loaded, the progress bar's set-up and the first zones
    /// (OnFirstActive) wait until they are in, so the bar on the heads-up display sees every step.
    void OnCreated() override;
    void OnFirstActive() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    /// The configuration table whose "colours" ([r, g, b] or [r, g, b, a] each) replace the scene's level
    /// colours when it is loaded.
    static constexpr const char* LEVEL_COLOURS_TABLE = "config/level_colours";

private:
    /// Takes the level colours from the configuration table when it is loaded and well formed.
    void ApplyColourTable();
    /// Moves the spawn cursor to the next zone, wrapping to the next level (levels without zones are
    /// passed over) and from the last level to the first; returns whether the level changed.
    bool AdvanceCursor();
    /// Spawns the zone under the cursor and advances the cursor; returns whether the level changed.
    bool SpawnAndAdvance();
    /// Spawns the zones a rebuilt level starts with (none for an empty level list).
    void SpawnAhead();
    /// The landing test of the flight to the next zone, once per physics step.
    void CheckLanding();
    /// Destroys every zone, recycles the buildings and puts the cursor at the first zone of the saved
    /// level (steps shared by Retry and Reset).
    void ClearZones();
    /// Resets the camera and the score, rebuilds the progress bar and spawns the first zones.
    void RebuildLevel();
    void RebuildProgressBar();
    /// The start that needs the heads-up display: sets up its progress bar, then Init once first active.
    void StartWithScreens();
    static void DestroyAll(ObjectList& objects);

    float _levelOffset = 620.0f;
    Orvel::Ref<Orvel::GameObject> _launchPoint;
    Orvel::Ref<Orvel::GameObject> _landPoint;
    std::vector<Level> _levels;
    std::vector<glm::vec4> _levelColours;
    Orvel::Ref<Orvel::ParticleSystem> _levelCompleteParticles;
    Orvel::Ref<Orvel::ParticleSystem> _zoneCompleteParticles;
    std::vector<Orvel::TemplateRef> _buildingPrefabs;
    float _zOffset = 0.0f;
    bool _distanceCheck = false;
    int _zone = 0;
    int _level = 0;
    int _colourCount = 0;
    int _virtualLevel = 1;
    int _virtualZone = 1;
    ObjectList _activeZoneObjects;
    ObjectList _zonesToDestroy;
    ObjectList _activeBuildings;
    Orvel::Ref<GameManager> _gameManager;
    int _zoneCounter = 0;
    Orvel::EventId _stateHandler = 0;
    Orvel::EventId _screensWait = 0;
    bool _firstActiveDone = false;
    /// Reused by MoveObjectsToOrigin to gather the scene's balls.
    std::vector<Ball*> _ballScratch;
};
