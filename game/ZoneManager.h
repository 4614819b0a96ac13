#pragma once
// Maps the global index of a zone (the zones of all earlier levels plus the zone's index in its level)
// to its level and zone, tells the progress bar, and saves the level under "SAVE_LEVEL".

class ZoneManager
{
public:
    static constexpr const char* LOG_TAG = "[ZoneManager] ";

    /// The level saved under "SAVE_LEVEL" (0 when absent). A saved index outside the level manager's
    /// level list, or of a level without zones, gives 0 with one warning line.
    static int GetPlayerCurrentLevel();
    /// The zone of this global index is being entered: finds its level and zone (wrapping to the first
    /// zone after the last), updates the progress bar and saves the level (the store is flushed).
    static void UpdateLevelZone(int zoneIndex);

    static int _pPlayerLevel() { return _playerLevel; }
    static int _pPlayerZone() { return _playerZone; }

private:
    static inline int _playerLevel = 0;
    static inline int _playerZone = 0;
};
