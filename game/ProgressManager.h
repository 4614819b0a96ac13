#pragma once
// On the heads-up display: the zone progress bar of the current level (level number, one marker per
// zone, next level number), the zone-complete and level-complete feedback, the shown level number, and
// the call that tells the level manager a level was finished. Bar elements are template instances
// under the bar container, owned by the scene.

#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

class ZoneUI;

class ProgressManager : public Orvel::Behaviour
{
    ORVEL_REFLECT(ProgressManager)
public:
    static constexpr const char* LOG_TAG = "[ProgressManager] ";

    /// Rebuilds the bar under the container for level _currentLevel.
    void SetupUI();
    /// Asks the next frame to show this level and zone (the zone being entered).
    void UpdateLevelUI(int level, int zone);
    /// The next update counts as a new level (the level list wrapped to its first level).
    void Reset();
    /// Shows level number 1 again; the next update gives no zone-complete feedback.
    void ResetVirtualLevel();
    /// The level was rebuilt: the bar is for this level and the next update gives no zone feedback.
    void Retry(int level);

    int _pCurrentLevel() const { return _currentLevel; }
    /// The next zone completion gives no zone-complete feedback (the first after the start or a level).
    bool _pFirstUpdate() const { return _firstUpdate; }
    const std::vector<Orvel::Ref<ZoneUI>>& _pZoneUIElements() const { return _zoneUIElements; }
    bool _pUpdateProgressBar() const { return _updateProgressBar; }

    // Engine hooks.
    void OnFrameStep() override;

private:
    void UpdateNewLevel(float dt);
    void UpdateSameLevel();
    void MarkCompleted(int below);
    void ClearBar();

    Orvel::TemplateRef _levelUIPrefab;
    Orvel::TemplateRef _zoneUIPrefab;
    Orvel::Ref<Orvel::GameObject> _barContainer;
    int _currentLevel = 0;
    std::vector<Orvel::Ref<ZoneUI>> _zoneUIElements;
    bool _updateProgressBar = false;
    int _level = 0;
    int _zone = 0;
    float _timer = 0.0f;
    bool _firstUpdate = true;
    bool _playedLevelCompleteSFX = false;
    bool _isRetry = false;
};
