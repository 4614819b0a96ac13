/*
 * Fills the device page with two text columns and links two sub-pages, one for render quality and
 * one for device scores. The column and quality texts come from static functions that query the
 * engine at each call, while the score text comes from this object, which keeps its analyser. The
 * constructor wires everything up, and from then on the registered functions and button actions do
 * the work. Switching the quality level also refreshes that sub-page's text.
 */
#include "devtools/debugmenu/KorvaDebugMenu_SystemInfo.h"

#include "services/device/DeviceAnalyser.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/render/QualitySettings.h"

namespace KorvaEngine
{
namespace
{
std::string SystemInfoBool(bool value)
{
    return value ? "True" : "False";
}

// Shared by both columns so that they have the same layout. The labels are plain pointers and are
// expected to be literals, while the values are owned strings.
std::string SystemInfoLines(std::initializer_list<std::pair<const char*, std::string>> lines)
{
    std::string text;
    for (const auto& [label, value] : lines)
        text += std::string(label) + value + KorvaDebugMenu::NEW_LINE;
    return text;
}
} // namespace

// The two sub-menus are members and already exist when this body runs, so they can be filled here
// and then linked by the last two calls. Some actions capture this, so the page must stay at the
// same address as long as its menus are in use.
KorvaDebugMenu_SystemInfo::KorvaDebugMenu_SystemInfo(std::string menuName)
    : KorvaDebugMenu_TwoInfoColumns(std::move(menuName))
{
    AddInfoTextFunction(&LeftColumnText, &RightColumnText);
    _qualityMenu.AddInfoTextFunction(&QualityText);
    // The loop index is both the place in Levels and the number passed to SetQualityLevel, so each
    // action must capture its own copy of it. When the switch is refused, the text stays as it is.
    for (int i = 0; i < Orvel::QualitySettings::LevelCount(); ++i)
        _qualityMenu.AddButton(Orvel::QualitySettings::Levels()[static_cast<std::size_t>(i)].name,
                               [this, i]
                               {
                                   // The text follows at once, so the page shows the level it switched to.
                                   if (Orvel::QualitySettings::SetQualityLevel(i))
                                       _qualityMenu.RefreshText();
                               });
    // A lambda is needed here where the other pages pass a function pointer, because the scores
    // are kept in this object.
    _deviceAnalyserMenu.AddInfoTextFunction([this] { return DeviceScoreText(); });
    AddButton(_qualityMenu);
    AddButton(_deviceAnalyserMenu);
}

// Defined here and not in the header, which has just a forward declaration of DeviceAnalyser: the
// unique_ptr member needs the complete type to delete it.
KorvaDebugMenu_SystemInfo::~KorvaDebugMenu_SystemInfo() = default;

std::string KorvaDebugMenu_SystemInfo::LeftColumnText()
{
    // Both structures are fetched once per call, so the lines of a column describe the same
    // reading.
    const auto system = Orvel::DeviceInfo::GetSystem();
    const auto graphics = Orvel::DeviceInfo::GetGraphics();
    return SystemInfoLines({
        {"DeviceModel: ", system.deviceModel},
        {"DeviceName: ", system.deviceName},
        {"DeviceType: ", Orvel::DeviceInfo::DeviceTypeName(system.deviceType)},
        {"MaxTextureSize: ", std::to_string(graphics.maxTextureSize)},
        {"NpotSupport: ", graphics.npotSupport},
        {"OperatingSystem: ", system.operatingSystem},
        {"ProcessorCount: ", std::to_string(system.processorCount)},
        {"ProcessorType: ", system.processorType},
        {"SystemMemorySize: ", std::to_string(system.systemMemoryMB)},
        {"SupportedRenderTargetCount: ", std::to_string(graphics.supportedRenderTargetCount)},
        {"Supports3DTextures: ", SystemInfoBool(graphics.supports3DTextures)},
        {"SupportsAccelerometer: ", SystemInfoBool(system.supportsAccelerometer)},
        {"SupportsComputeShaders: ", SystemInfoBool(graphics.supportsComputeShaders)},
        {"SupportsGyroscope: ", SystemInfoBool(system.supportsGyroscope)},
    });
}

std::string KorvaDebugMenu_SystemInfo::RightColumnText()
{
    const auto system = Orvel::DeviceInfo::GetSystem();
    const auto graphics = Orvel::DeviceInfo::GetGraphics();
    return SystemInfoLines({
        {"SupportsImageEffects: ", SystemInfoBool(graphics.supportsImageEffects)},
        {"SupportsLocationService: ", SystemInfoBool(system.supportsLocationService)},
        {"SupportsRenderTextures: ", SystemInfoBool(graphics.supportsRenderTextures)},
        {"SupportsRenderToCubemap: ", SystemInfoBool(graphics.supportsRenderToCubemap)},
        {"SupportsShadows: ", SystemInfoBool(graphics.supportsShadows)},
        {"SupportsSparseTextures: ", SystemInfoBool(graphics.supportsSparseTextures)},
        {"SupportsVibration: ", SystemInfoBool(system.supportsVibration)},
        {"GraphicsDeviceID: ", std::to_string(graphics.deviceId)},
        {"GraphicsDeviceName: ", graphics.deviceName},
        {"GraphicsDeviceType: ", graphics.deviceType},
        {"GraphicsDeviceVendor: ", graphics.deviceVendor},
        {"GraphicsDeviceVendorID: ", std::to_string(graphics.deviceVendorId)},
        {"GraphicsDeviceVersion: ", graphics.deviceVersion},
        {"GraphicsMemorySize: ", std::to_string(graphics.memoryMB)},
        {"GraphicsMultiThreaded: ", SystemInfoBool(graphics.multiThreaded)},
        {"GraphicsShaderLevel: ", std::to_string(graphics.shaderLevel)},
    });
}

// Reads the level in use at the time of the call, so it must be called again after a switch for
// the page to follow.
std::string KorvaDebugMenu_SystemInfo::QualityText()
{
    return std::string("Level:") + TAB + Orvel::QualitySettings::Current().name;
}

std::string KorvaDebugMenu_SystemInfo::DeviceScoreText()
{
    // The calculation runs once for the life of this page, and later calls format the stored
    // scores again. Its cost falls on the first request for the text, not on the constructor.
    if (!_analyser)
    {
        _analyser = std::make_unique<DeviceAnalyser>();
        _analyser->CalculateScores();
    }
    // The cast drops the fraction without rounding, so 87.9 is shown as 87.
    auto whole = [](float score) { return std::to_string(static_cast<long long>(score)); };
    return "OVERALL SCORE: " + whole(_analyser->_pOverallScore()) + NEW_LINE +
           "Processor Score: " + whole(_analyser->_pProcessorScore()) + NEW_LINE +
           "RAM Score: " + whole(_analyser->_pRAMScore()) + NEW_LINE +
           "Graphics RAM Score: " + whole(_analyser->_pGraphicsRAMScore());
}

} // namespace KorvaEngine
