#pragma once
// The device information page: two columns of system and graphics information, a sub-page that lists the
// engine's render quality levels and switches between them, and a sub-page with the device analyser's
// scores.

#include "devtools/debugmenu/KorvaDebugMenu_TwoInfoColumns.h"

#include <memory>

class DeviceAnalyser;

namespace KorvaEngine
{

class KorvaDebugMenu_SystemInfo final : public KorvaDebugMenu_TwoInfoColumns
{
public:
    explicit KorvaDebugMenu_SystemInfo(std::string menuName);
    ~KorvaDebugMenu_SystemInfo() override;

    static std::string LeftColumnText();
    static std::string RightColumnText();
    /// The quality page's text: "Level:\t" and the name of the level in use.
    static std::string QualityText();
    KorvaDebugMenu& _pQualityMenu() { return _qualityMenu; }
    /// The scores page's text; the analyser is made and its scores calculated on first use.
    std::string DeviceScoreText();
    KorvaDebugMenu& _pDeviceAnalyserMenu() { return _deviceAnalyserMenu; }

private:
    KorvaDebugMenu _qualityMenu{"QUALITY"};
    KorvaDebugMenu _deviceAnalyserMenu{"DEVICE ANALYSER"};
    std::unique_ptr<DeviceAnalyser> _analyser;
};

} // namespace KorvaEngine
