/*
 * Runs the zones from one spawn cursor: _level and _zone name the next zone to spawn and _zOffset
 * its place, so after a spawn they are already ahead of the zone being played. Init fills the
 * world once the object is active and any pending screens are in. A change to ZONE_COMPLETE then
 * leads to NextZone, which spawns, launches and arms _distanceCheck; the physics step tests for
 * the landing, and MoveObjectsToOrigin shifts everything back. Retry and Reset share ClearZones
 * and RebuildLevel, in that order, because the first resets the cursor from which the second
 * spawns.
 */
#include "game/LevelManager.h"

#include "game/Ball.h"
#include "game/CameraFollower.h"
#include "game/GameManager.h"
#include "game/LoadSaveManager.h"
#include "game/ProgressManager.h"
#include "game/ScoreManager.h"
#include "game/Screen_HUD.h"
#include "game/Zone.h"
#include "game/ZoneManager.h"

#include "startup/JsonLoader.h"
#include "ui/screens/ScreenLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/TemplatePool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using GD = GameDefines::GlobalDefines;
// glm::quat takes w first, so this is the identity rotation.
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Looked up afresh on each call; null when there is no heads-up display or it has no bar, so
// callers must test the result.
ProgressManager* ProgressBar()
{
    Screen_HUD* hud = Screen_HUD::_pInstance();
    return hud ? hud->_pProgressManager() : nullptr;
}
} // namespace

// Registers the settings and two methods by name. The cursor, counters and handle lists are left
// out because they are built at run time.
ORVEL_REGISTER_TYPE(LevelManager, Orvel::Behaviour)
{
    type.Field("_levelOffset", &LevelManager::_levelOffset)
        .Field("_launchPoint", &LevelManager::_launchPoint)
        .Field("_landPoint", &LevelManager::_landPoint)
        .Field("_levels", &LevelManager::_levels)
        .Field("_levelColours", &LevelManager::_levelColours)
        .Field("_levelCompleteParticles", &LevelManager::_levelCompleteParticles)
        .Field("_zoneCompleteParticles", &LevelManager::_zoneCompleteParticles)
        .Field("_buildingPrefabs", &LevelManager::_buildingPrefabs)
        .Method("NextZone", &LevelManager::NextZone)
        .Method("LevelComplete", &LevelManager::LevelComplete);
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void LevelManager::OnCreated()
{
    GameManager* game = GameManager::_pInstance();
    _gameManager = game;
    if (game)
        _stateHandler = game->_gameStateChangedEvent.Add(
            [this](eGameState, eGameState current)
            {
                if (current == eGameState::ZONE_COMPLETE)
                    NextZone();
            });
    else
        Orvel::LogWarning(std::string(LOG_TAG) + "no game manager: zones will not advance");

    ApplyColourTable();
    if (ScreenLoader::_pIsAnyLoaderPending())
        _screensWait = ScreenLoader::CallWhenScreensLoaded(
            [this]
            {
                // Cleared first, because OnFirstActive reads a non-zero id as "still waiting" and
                // would otherwise never call Init when the screens finish before it runs.
                _screensWait = 0;
                StartWithScreens();
            });
    else if (ProgressManager* progress = ProgressBar())
        progress->SetupUI();

    for (const Orvel::TemplateRef& building : _buildingPrefabs)
        Orvel::TemplatePool::CreatePool(building, BUILDING_POOL_SIZE);
    _ballScratch.reserve(GameManager::BALL_POOL_SIZE + 1);
    // One more than the limit, since NextZone adds the new zone before it retires the oldest; the
    // list holds four entries for a moment.
    _activeZoneObjects.reserve(MAX_ACTIVE_ZONES + 1);
    _activeBuildings.reserve(MAX_ACTIVE_BUILDINGS + 1);
}

// All or nothing: entries are gathered in a local list, and the scene's colours are replaced only
// if every entry was accepted. A table that is not loaded leaves them alone without a warning.
void LevelManager::ApplyColourTable()
{
    const nlohmann::json* table = JsonLoader::data(LEVEL_COLOURS_TABLE);
    if (!table)
        return;
    const auto colours = table->find("colours");
    std::vector<glm::vec4> read;
    if (colours != table->end() && colours->is_array())
    {
        for (const nlohmann::json& entry : *colours)
        {
            if (!entry.is_array() || entry.size() < 3 || entry.size() > 4)
                break;
            // Starts at 1 in all channels, so an entry with three numbers gets alpha 1: [0.2, 0.4,
            // 0.6] becomes (0.2, 0.4, 0.6, 1).
            glm::vec4 colour(1.0f);
            bool ok = true;
            for (std::size_t i = 0; i < entry.size() && ok; ++i)
            {
                ok = entry[i].is_number() && std::isfinite(entry[i].get<double>());
                if (ok)
                    colour[static_cast<int>(i)] = entry[i].get<float>();
            }
            if (!ok)
                break;
            read.push_back(colour);
        }
    }
    // A bad entry ends the loop early, so the sizes differ: with five entries and the third
    // malformed, two were read and the table is refused.
    if (read.empty() || read.size() != colours->size()) // read holds entries only when colours is an array
    {
        Orvel::LogWarning(
            std::string(LOG_TAG) + "The table '" + LEVEL_COLOURS_TABLE +
            "' needs \"colours\": a list of [r, g, b] or [r, g, b, a]; the scene's colours are kept");
        return;
    }
    _levelColours = std::move(read);
}

void LevelManager::OnDestroyed()
{
    // The waiting callback holds a raw pointer to this object, so it has to be withdrawn before
    // the object goes away.
    ScreenLoader::CancelWhenScreensLoaded(_screensWait);
    _screensWait = 0;
    if (GameManager* game = _gameManager.Get())
        game->_gameStateChangedEvent.Remove(_stateHandler);
}

void LevelManager::OnFirstActive()
{
    // This flag and _screensWait form a handshake: whichever of first activation and loaded
    // screens comes second calls Init, so the first zones are spawned once, whatever the order.
    _firstActiveDone = true;
    if (_screensWait == 0)
        Init();
}

void LevelManager::StartWithScreens()
{
    if (ProgressManager* progress = ProgressBar())
        progress->SetupUI();
    if (_firstActiveDone)
        Init();
}

void LevelManager::Init()
{
    CleanUp();
    LoadLevel();
    // From virtual level 2 on, the player has progress to restore and the saved level is rebuilt;
    // below that, the cursor keeps its initial place at level 0, zone 0.
    if (_virtualLevel >= 2)
    {
        LoadLevelPrefabs();
        return;
    }
    // First run, from the first zone of the first level: keep spawning while each spawn moved the cursor
    // into another level, but never more than the two zones the world re-centring expects. (Without the
    // cap a level list of one-zone levels would spawn forever: the wrap to the first level is a change
    // of level too.)
    if (_levels.empty())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "the level list is empty: no zone is spawned");
        return;
    }
    int spawned = 0;
    bool levelChanged = true;
    while (levelChanged && spawned < ZONES_AHEAD)
    {
        levelChanged = SpawnAndAdvance();
        ++spawned;
    }
}

void LevelManager::CleanUp()
{
    Orvel::TemplatePool::RecycleAll();
}

void LevelManager::LoadLevel()
{
    _virtualLevel = LoadSaveManager::Load(GD::SAVE_VIRTUAL_LEVEL, 1, 1);
    Orvel::Log("Loaded Level: " + std::to_string(_virtualLevel));
    // Raised after the member is set, so a listener that reads _pVirtualLevel gets the loaded
    // number.
    _onLevelLoaded.Raise(_virtualLevel);
}

void LevelManager::LoadLevelPrefabs()
{
    _level = ZoneManager::GetPlayerCurrentLevel();
    _zone = 0;
    // The counter runs over all zones of the list, not within a level: with levels of 3, 4 and 5
    // zones, level 2 starts at 7. It keeps its value if the level has no zones.
    if (HasZones(_level))
        _zoneCounter = ZonesBefore(_level);
    // Must come before SpawnAhead, which moves _level on: in a level of one or two zones the
    // cursor has already left it after two spawns, and the bar would be built for a later level.
    RebuildProgressBar();
    SpawnAhead();
}

void LevelManager::Retry(bool addBall)
{
    GameManager* game = _gameManager.Get();
    if (game)
        game->_pGameState(eGameState::RETRY);
    ClearZones();
    // The balls are reset only on request; the zones, camera, score and progress bar are rebuilt
    // in both cases.
    if (addBall && game)
        game->ResetPlayer();
    RebuildLevel();
    if (game)
        game->_pGameState(eGameState::PLAYING);
}

// The parameter is ignored: the player is reset on every call, after the roster has been emptied.
void LevelManager::Reset(bool)
{
    ClearZones();
    if (GameManager* game = _gameManager.Get())
    {
        game->RemoveAllBalls();
        game->ResetPlayer();
    }
    RebuildLevel();
}

void LevelManager::ClearZones()
{
    DestroyAll(_zonesToDestroy);
    DestroyAll(_activeZoneObjects);
    for (auto it = _activeBuildings.rbegin(); it != _activeBuildings.rend(); ++it)
        if (Orvel::GameObject* building = it->Get())
            Orvel::TemplatePool::Recycle(building);
    _activeBuildings.clear();

    // The cursor goes back to the origin and to the saved level's first zone, so the next spawn
    // lands at z 0. _colourCount is left alone, so the colour cycle runs on across rebuilds.
    _zOffset = 0.0f;
    _level = ZoneManager::GetPlayerCurrentLevel();
    _zone = 0;
    _zoneCounter = ZonesBefore(_level);
    // A flight abandoned by the rebuild must not be landed later: a ball that happens to pass the land
    // point in the rebuilt level would otherwise move the world back.
    _distanceCheck = false;
}

void LevelManager::RebuildLevel()
{
    CameraFollower::ResetCameraPosition();
    if (ScoreManager* score = ScoreManager::_pInstance())
        score->_pCurrentScore(0);
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
    {
        hud->UpdateScoreText(0);
        hud->RemoveTutorial();
    }
    // The bar reads _level, so it is rebuilt before the spawns advance the cursor.
    RebuildProgressBar();
    SpawnAhead();
}

void LevelManager::RebuildProgressBar()
{
    if (ProgressManager* progress = ProgressBar())
    {
        progress->Retry(_level);
        progress->SetupUI();
        progress->UpdateLevelUI(_level, 0);
    }
}

void LevelManager::DestroyAll(ObjectList& objects)
{
    // Deactivated at once: the destroy takes effect at the end of the frame, and until then the old
    // colliders would still take part in the physics steps and knock the new zones' targets loose.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (Orvel::GameObject* object = it->Get())
        {
            object->SetActive(false);
            object->scene().Destroy(object);
        }
    // Entries whose object no longer resolves were skipped above; the list is emptied of them as
    // well.
    objects.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Zones

bool LevelManager::AdvanceCursor()
{
    // With two levels of 2 and 1 zones the cursor runs (0,0), (0,1), (1,0), (0,0), and the result
    // is false, true, true.
    ++_zone;
    if (HasZones(_level) && _zone < static_cast<int>(_levels[static_cast<std::size_t>(_level)]._zones.size()))
        return false;
    _zone = 0;
    // The next level that has zones (a level without any would leave a gap in the world), wrapping from
    // the last level to the first.
    const int count = static_cast<int>(_levels.size());
    // At most one full circle, so a list in which no level has zones ends the search instead of
    // looping forever. If only the current level has zones, the circle leads back to it and the
    // result is still true.
    for (int tries = 0; tries < count; ++tries)
    {
        _level = _level + 1 >= count ? 0 : _level + 1;
        if (HasZones(_level))
            break;
    }
    return true;
}

void LevelManager::SpawnAhead()
{
    if (_levels.empty())
        return;
    for (int i = 0; i < ZONES_AHEAD; ++i)
        SpawnAndAdvance();
}

bool LevelManager::SpawnAndAdvance()
{
    // The cursor advances even if nothing was spawned. A failed spawn returns before _zOffset
    // grows, so the next zone takes the free place and no gap appears.
    SpawnZone(_zone);
    return AdvanceCursor();
}

void LevelManager::SpawnZone(int index)
{
    if (!HasZones(_level) || index < 0 ||
        index >= static_cast<int>(_levels[static_cast<std::size_t>(_level)]._zones.size()))
    {
        Orvel::LogError(std::string(LOG_TAG) + "SpawnZone: level " + std::to_string(_level) +
                        " has no zone " + std::to_string(index));
        return;
    }
    const Orvel::TemplateRef& templ =
        _levels[static_cast<std::size_t>(_level)]._zones[static_cast<std::size_t>(index)];
    if (!templ)
    {
        Orvel::LogError(std::string(LOG_TAG) + "SpawnZone: zone " + std::to_string(index) + " of level " +
                        std::to_string(_level) + " has no template");
        return;
    }
    Orvel::GameObject* zone = scene().Instantiate(templ, glm::vec3(0.0f, 0.0f, _zOffset), kNoRotation);
    if (!zone)
        return;
    _activeZoneObjects.push_back(zone);

    if (!_buildingPrefabs.empty())
    {
        const int pick = Orvel::Random::Range(0, static_cast<int>(_buildingPrefabs.size()));
        // Uses the same _zOffset as the zone, so it has to happen before the offset is increased.
        // If no building is spawned, the zone stands without one.
        if (Orvel::GameObject* building = Orvel::TemplatePool::Spawn(
                _buildingPrefabs[static_cast<std::size_t>(pick)], glm::vec3(0.0f, 0.0f, _zOffset)))
            _activeBuildings.push_back(building);
    }
    // The place for the next zone: with an offset of 620, successive spawns after a rebuild stand
    // at 0, 620 and so on.
    _zOffset += _levelOffset;

    if (Zone* component = zone->GetComponent<Zone>())
    {
        // Colours repeat in spawn order: with three colours, the zone spawned at count 3 gets
        // index 0 again. The empty test also keeps the remainder from dividing by zero.
        if (!_levelColours.empty())
            component->UpdateLevelColour(_levelColours[static_cast<std::size_t>(
                _colourCount % static_cast<int>(_levelColours.size()))]);
        component->UpdatePickupsMaterial();
        // Counts only zones that carry a Zone component, so others do not use up a colour.
        ++_colourCount;
    }
}

void LevelManager::NextZone()
{
    // Raised before the counter moves, so listeners still see the number of the zone just
    // finished.
    _onZoneComplete.Raise();
    ++_zoneCounter;
    ZoneManager::UpdateLevelZone(_zoneCounter);
    if (!_levels.empty())
        SpawnAndAdvance();
    if (GameManager* game = _gameManager.Get())
    {
        game->LaunchToNextLevel();
        // The rest of the roster trails the flight from now on. Each ball also switches itself in its
        // frame step while the zone is complete, but one whose step comes after the progress bar's in
        // that frame sees LEVEL_COMPLETE instead; left on the runway, it would chase the flying player
        // once play continues and be shot from mid-air as it passed the launch point.
        Ball* player = game->_pPlayerBall();
        for (const auto& entry : game->_pBalls())
            if (Ball* ball = entry.Get();
                ball && ball != player && ball->_pBallState() != eBallState::LAUNCHED)
                ball->_pBallState(eBallState::MOVING_LEVEL);
    }
    // Arms CheckLanding, which does nothing until this is set.
    _distanceCheck = true;

    // With three zones active, the fourth pushes out the first, which lies behind the player. It
    // is only switched off and parked in _zonesToDestroy; ClearZones destroys it at the next
    // rebuild.
    if (static_cast<int>(_activeZoneObjects.size()) > MAX_ACTIVE_ZONES)
    {
        if (Orvel::GameObject* oldest = _activeZoneObjects.front().Get())
        {
            oldest->SetActive(false);
            _zonesToDestroy.push_back(oldest);
        }
        // Removed even when its object is gone, so a dead handle cannot hold a place in the list.
        _activeZoneObjects.erase(_activeZoneObjects.begin());
    }
    if (static_cast<int>(_activeBuildings.size()) > MAX_ACTIVE_BUILDINGS)
    {
        // Buildings come from a pool and go back to it, unlike zones, which are instantiated and
        // destroyed.
        if (Orvel::GameObject* oldest = _activeBuildings.front().Get())
            Orvel::TemplatePool::Recycle(oldest);
        _activeBuildings.erase(_activeBuildings.begin());
    }
}

void LevelManager::OnPhysicsStep()
{
    CheckLanding();
}

void LevelManager::CheckLanding()
{
    GameManager* game = _gameManager.Get();
    // LEVEL_COMPLETE only suspends the test: the flag stays set, so the landing is looked for
    // again once the state changes.
    if (!_distanceCheck || !game || game->_pGameState() == eGameState::LEVEL_COMPLETE)
        return;
    Ball* player = game->_pPlayerBall();
    Orvel::Transform* land = _pLandPoint();
    if (!player || !land)
        return;
    // Landed once the ball is past the land point along its own forward direction (the angle between
    // that direction and the offset from the land point is below 90 degrees; a zero offset counts).
    const glm::vec3 d = player->transform().Position() - land->Position();
    // Flying along +z, a ball 0.5 short of the point gives a dot product of -0.5 and flies on; 0.5
    // past it gives 0.5 and lands. The limit is a squared length, so offsets up to about 1e-6
    // count as zero.
    if (glm::dot(d, d) > 1e-12f && glm::dot(player->transform().Forward(), d) <= 0.0f)
        return;

    // Stops the flight before the ball is put back on the runway, so its launch speed is not
    // carried into play.
    if (Orvel::Rigidbody* body = player->_pBody())
        body->SetVelocity(glm::vec3(0.0f));
    player->_pBallState(eBallState::ON_RUNWAY);
    game->_pGameState(eGameState::PLAYING);
    for (const auto& entry : game->_pBalls())
    {
        Ball* ball = entry.Get();
        if (!ball || ball == player)
            continue;
        ball->_pBallState(eBallState::ON_RUNWAY);
        ball->transform().SetRotation(kNoRotation);
    }
    // Cleared with the landing, or the next physics step could pass the test again and move the
    // world a second time.
    _distanceCheck = false;
    MoveObjectsToOrigin();
}

void LevelManager::MoveObjectsToOrigin()
{
    // With an offset of 620, zones at 0, 620 and 1240 move to -620, 0 and 620, which puts the one
    // just reached at the origin.
    const glm::vec3 back(0.0f, 0.0f, -_levelOffset);
    _ballScratch.clear();
    // Searches the whole scene, so balls outside the manager's roster move with the world too.
    scene().FindAll<Ball>(_ballScratch);
    for (Ball* ball : _ballScratch)
        ball->transform().Translate(back);
    _ballScratch.clear();
    for (const auto& entry : _activeZoneObjects)
        if (Orvel::GameObject* zone = entry.Get())
            zone->transform().Translate(back);
    for (const auto& entry : _activeBuildings)
        if (Orvel::GameObject* building = entry.Get())
            building->transform().Translate(back);
    // Set outright instead of subtracting, so no rounding error builds up over many zones. After a
    // rebuild and one NextZone, the offset goes from 1860 to 1240, the place behind the zone now
    // at 620.
    _zOffset = 2.0f * _levelOffset;
    // Last, so that listeners find balls, zones and buildings already in their new places.
    _moveObjectEvent.Raise();
}

// ---------------------------------------------------------------------------------------------------------
// Progress

void LevelManager::SaveLevel()
{
    Orvel::Log("Saving Level: " + std::to_string(_virtualLevel));
    LoadSaveManager::Save(GD::SAVE_VIRTUAL_LEVEL, _virtualLevel);
}

void LevelManager::LevelComplete()
{
    if (GameManager* game = _gameManager.Get())
        game->_pGameState(eGameState::LEVEL_COMPLETE);
    // The zone count shown restarts at 1, and the level number is saved before the event goes out,
    // so listeners run with the progress already stored.
    _virtualZone = 1;
    SaveLevel();
    _onLevelComplete.Raise(_virtualLevel);
}

// ---------------------------------------------------------------------------------------------------------
// Queries and properties

Orvel::ParticleSystem* LevelManager::_pLevelCompleteParticles() const
{
    return _levelCompleteParticles.Get();
}

void LevelManager::_pLevelCompleteParticles(Orvel::ParticleSystem* particles)
{
    _levelCompleteParticles = particles;
}

Orvel::ParticleSystem* LevelManager::_pZoneCompleteParticles() const
{
    return _zoneCompleteParticles.Get();
}

void LevelManager::_pZoneCompleteParticles(Orvel::ParticleSystem* particles)
{
    _zoneCompleteParticles = particles;
}

int LevelManager::ZonesBefore(int level) const
{
    int count = 0;
    // Clamped to the list, so a level past the end counts all zones, and 0 or a negative level
    // gives 0.
    const int end = std::min(level, static_cast<int>(_levels.size()));
    for (int i = 0; i < end; ++i)
        count += static_cast<int>(_levels[static_cast<std::size_t>(i)]._zones.size());
    return count;
}

bool LevelManager::HasZones(int level) const
{
    // The range is tested before the list is indexed, so callers may pass any number, including a
    // saved level beyond a shortened list.
    return level >= 0 && level < static_cast<int>(_levels.size()) &&
           !_levels[static_cast<std::size_t>(level)]._zones.empty();
}
