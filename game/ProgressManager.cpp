/*
 * Drives the progress bar from requests that are carried out on a later frame step. UpdateLevelUI
 * stores a level and zone and raises a flag; OnFrameStep then compares the stored level with
 * _currentLevel. A higher level finishes the old bar, builds a new one and reports the level as
 * complete, while any other only marks zones on the existing bar. Reset and Retry steer that
 * choice by changing _currentLevel beforehand.
 */
#include "game/ProgressManager.h"

#include "game/GlobalDefines.h"
#include "game/LevelManager.h"
#include "game/LevelUI.h"
#include "game/Screen_HUD.h"
#include "game/SoundManager.h"
#include "game/ZoneUI.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <string>

namespace
{
using GD = GameDefines::GlobalDefines;
} // namespace

ORVEL_REGISTER_TYPE(ProgressManager, Orvel::Behaviour)
{
    type.Field("_levelUIPrefab", &ProgressManager::_levelUIPrefab)
        .Field("_zoneUIPrefab", &ProgressManager::_zoneUIPrefab)
        .Field("_barContainer", &ProgressManager::_barContainer)
        .Method("SetupUI", &ProgressManager::SetupUI)
        .Method("Reset", &ProgressManager::Reset)
        .Method("ResetVirtualLevel", &ProgressManager::ResetVirtualLevel);
}

// ---------------------------------------------------------------------------------------------------------
// The bar

void ProgressManager::SetupUI()
{
    // Clearing comes before the checks, so a failed setup leaves an empty marker list instead of
    // markers from the previous level.
    ClearBar();
    Orvel::GameObject* container = _barContainer.Get();
    LevelManager* levels = LevelManager::_pInstance();
    if (!container || !levels)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "SetupUI needs the bar container and the level manager");
        return;
    }
    Orvel::Transform* parent = &container->transform();
    const int virtualLevel = levels->_pVirtualLevel();

    auto makeLevelUI = [&](int number) -> LevelUI*
    {
        Orvel::GameObject* object = _levelUIPrefab ? scene().Instantiate(_levelUIPrefab, parent) : nullptr;
        LevelUI* element = object ? object->GetComponent<LevelUI>() : nullptr;
        if (element)
            element->UpdateLevelNumber(number);
        return element;
    };
    // The children are created in the order they stand in the bar: level number, zone markers,
    // next level number. With virtual level 4 and three zones that is 4, three markers, 5.
    makeLevelUI(virtualLevel);

    if (levels->HasZones(_currentLevel) && _zoneUIPrefab)
    {
        // The marker count comes from _currentLevel, the index into the level list, while the
        // numbers at both ends come from the virtual level. The two can differ, so they must not
        // be swapped.
        const std::size_t zones = levels->_pLevels()[static_cast<std::size_t>(_currentLevel)]._zones.size();
        for (std::size_t i = 0; i < zones; ++i)
            if (Orvel::GameObject* object = scene().Instantiate(_zoneUIPrefab, parent))
                if (ZoneUI* element = object->GetComponent<ZoneUI>())
                    _zoneUIElements.push_back(element);
    }

    if (LevelUI* next = makeLevelUI(virtualLevel + 1))
        next->FlipBackground();
}

void ProgressManager::ClearBar()
{
    // The list is emptied even without a container, so MarkCompleted can't reach markers of a
    // discarded bar.
    _zoneUIElements.clear();
    Orvel::GameObject* container = _barContainer.Get();
    if (!container)
        return;
    // Destroyed at the end of the frame; until then they are marked and skipped by the scene's queries.
    for (Orvel::Transform* child : container->transform().Children())
        scene().Destroy(&child->gameObject());
}

void ProgressManager::MarkCompleted(int below)
{
    // The bound is exclusive and capped by the number of markers: 2 completes markers 0 and 1, and
    // 0 completes none.
    for (int i = 0; i < static_cast<int>(_zoneUIElements.size()) && i < below; ++i)
        if (ZoneUI* element = _zoneUIElements[static_cast<std::size_t>(i)].Get())
            element->SetCompleted();
}

// ---------------------------------------------------------------------------------------------------------
// Requests

void ProgressManager::UpdateLevelUI(int level, int zone)
{
    _level = level;
    _zone = zone;
    _timer = 0.0f;
    // Only the latest request is kept; a second call before the next frame step replaces the
    // first.
    _updateProgressBar = true;
}

void ProgressManager::Reset()
{
    // Level indexes start at 0, so -1 makes even level 0 pass the "_currentLevel < _level" test
    // and take the new-level path.
    _currentLevel = -1;
}

void ProgressManager::ResetVirtualLevel()
{
    if (LevelManager* levels = LevelManager::_pInstance())
        levels->_pVirtualLevel(1);
    _firstUpdate = true;
}

void ProgressManager::Retry(int level)
{
    _level = level;
    // Making both levels equal sends the next request for this level down the same-level path, so
    // a retry doesn't count as a finished level.
    _currentLevel = level;
    _isRetry = true;
}

// ---------------------------------------------------------------------------------------------------------
// Frame step

void ProgressManager::OnFrameStep()
{
    if (!_updateProgressBar)
        return;
    if (_currentLevel < _level)
        UpdateNewLevel(Orvel::Time::deltaTime());
    else
        UpdateSameLevel();
}

void ProgressManager::UpdateNewLevel(float dt)
{
    // The zone being entered belongs to a later level: the level was finished.
    LevelManager* levels = LevelManager::_pInstance();
    MarkCompleted(static_cast<int>(_zoneUIElements.size()));
    // The flag limits the sound and particles to one play per finished level; it is cleared once
    // the new bar stands.
    if (!_playedLevelCompleteSFX)
    {
        if (SoundManager* sound = SoundManager::_pInstance())
            sound->PlaySoundEffect(GD::eSoundEffect::LEVEL_COMPLETE);
        _playedLevelCompleteSFX = true;
        if (Orvel::ParticleSystem* particles = levels ? levels->_pLevelCompleteParticles() : nullptr)
            particles->Play();
    }
    _timer += dt;
    if (_timer < 0.0f)
        return;

    // SetupUI reads both the level index and the virtual level, so both must be updated before it
    // runs. If the virtual level was 4, the new bar runs from 5 to 6.
    _currentLevel = _level;
    if (levels)
        levels->_pVirtualLevel(levels->_pVirtualLevel() + 1);
    SetupUI();
    _updateProgressBar = false;
    // A new level begins: its first zone completion gives no zone-complete feedback, like the first one
    // after the start.
    _firstUpdate = true;
    if (Screen_HUD* hud = Screen_HUD::_pInstance())
    {
        hud->_pFirstUpdate(false);
        if (Orvel::GameObject* feedback = hud->_pLevelComplete())
            feedback->SetActive(false);
    }
    _playedLevelCompleteSFX = false;
    // This call comes last, when the request flag is already cleared, so a new request made during
    // it would not be wiped here.
    if (levels)
        levels->LevelComplete();
}

void ProgressManager::UpdateSameLevel()
{
    LevelManager* levels = LevelManager::_pInstance();
    // Entering a level's first zone (the start, a retry) finishes nothing: no feedback, and the first
    // zone completion that follows is still the first one.
    const bool completesAZone = _zone > 0;
    // After a start, entering zones 0, 1 and 2 in turn gives feedback only for zone 2: zone 0
    // completes nothing, and zone 1 is the first completion, which merely clears _firstUpdate.
    if (completesAZone && !_firstUpdate && !_isRetry)
    {
        if (Screen_HUD* hud = Screen_HUD::_pInstance())
            if (Orvel::GameObject* feedback = hud->_pZoneComplete())
                feedback->SetActive(true);
        if (Orvel::ParticleSystem* particles = levels ? levels->_pZoneCompleteParticles() : nullptr)
            particles->Play();
    }
    // Zones count from 0 but are shown from 1. Entering zone 2 shows 3 and marks zones 0 and 1 as
    // completed.
    if (levels)
        levels->_pVirtualZone(_zone + 1);
    MarkCompleted(_zone);
    if (completesAZone)
        _firstUpdate = false;
    _updateProgressBar = false;
    // The retry mark lasts for one same-level update, after which feedback depends on _firstUpdate
    // again.
    _isRetry = false;
}
