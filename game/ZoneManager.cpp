/*
 * Turns one running zone number into a level and a zone within it, and keeps both in static state
 * that the getters return. GetPlayerCurrentLevel fills the level from the save store.
 * UpdateLevelZone works out both from the level list, shows them on the progress bar and writes
 * the level back. The level manager and the progress bar are looked up again on each call and may
 * be null.
 */
#include "game/ZoneManager.h"

#include "game/GlobalDefines.h"
#include "game/LevelManager.h"
#include "game/LoadSaveManager.h"
#include "game/ProgressManager.h"
#include "game/Screen_HUD.h"

#include "engine/core/Log.h"

#include <string>

namespace
{
using GD = GameDefines::GlobalDefines;

ProgressManager* ProgressBar()
{
    Screen_HUD* hud = Screen_HUD::_pInstance();
    return hud ? hud->_pProgressManager() : nullptr;
}
} // namespace

int ZoneManager::GetPlayerCurrentLevel()
{
    _playerLevel = LoadSaveManager::Load(GD::SAVE_LEVEL, 0, 0);
    LevelManager* levels = LevelManager::_pInstance();
    if (levels && !levels->HasZones(_playerLevel))
    {
        Orvel::LogWarning(std::string(ZoneManager::LOG_TAG) + "saved level " + std::to_string(_playerLevel) +
                          " is not a level with zones; starting at level 0");
        _playerLevel = 0;
    }
    return _playerLevel;
}

void ZoneManager::UpdateLevelZone(int zoneIndex)
{
    LevelManager* levels = LevelManager::_pInstance();
    ProgressManager* progress = ProgressBar();
    if (levels && progress)
    {
        const int total = levels->ZonesBefore(static_cast<int>(levels->_pLevels().size()));
        if (zoneIndex == total)
        {
            // The last zone of the last level was finished: the list starts again.
            levels->_pZoneCounter(0);
            zoneIndex = 0;
        }
        _playerLevel = 0;
        _playerZone = 0;
        int first = 0;
        const auto& list = levels->_pLevels();
        // Here first is the global index of level i's first zone. With levels of 3 and 4 zones,
        // index 5 is not in 0 to 2, first becomes 3, and 5 - 3 gives level 1, zone 2. A level
        // without zones matches no index.
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
        {
            const int count = static_cast<int>(list[static_cast<std::size_t>(i)]._zones.size());
            if (zoneIndex >= first && zoneIndex < first + count)
            {
                _playerLevel = i;
                _playerZone = zoneIndex - first;
                break;
            }
            first += count;
        }
        if (_playerLevel == 0 && _playerZone == 0)
            progress->Reset();
        progress->UpdateLevelUI(_playerLevel, _playerZone);
    }
    LoadSaveManager::Save(GD::SAVE_LEVEL, _playerLevel);
}
