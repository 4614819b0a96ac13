/*
 * Builds one text block from the build-information entries, one labelled line each, and hands the
 * function that makes it to the base menu as the page's text source.
 */
#include "devtools/debugmenu/KorvaDebugMenu_BuildInfo.h"

#include "startup/PlinthBuildInfo.h"

namespace KorvaEngine
{

KorvaDebugMenu_BuildInfo::KorvaDebugMenu_BuildInfo(std::string menuName) : KorvaDebugMenu(std::move(menuName))
{
    AddInfoTextFunction(&BuildInfoText);
}

// Static and free of page state, so the constructor can register it as a plain function pointer
// and other code can get the same text without a page.
std::string KorvaDebugMenu_BuildInfo::BuildInfoText()
{
    // The values are held as strings because the split flag has to be turned into "True" or
    // "False" beside entries used as they come. The order here is the order on the page.
    const std::pair<const char*, std::string> lines[] = {
        {"AppName: ", PlinthBuildInfo::_pAppName()},
        {"BambooVersion: ", PlinthBuildInfo::_pBambooVersion()},
        {"BuildDate: ", PlinthBuildInfo::_pBuildDate()},
        {"BuildId: ", PlinthBuildInfo::_pBuildId()},
        {"BundleId: ", PlinthBuildInfo::_pBundleId()},
        {"BundleVersion: ", PlinthBuildInfo::_pBundleVersion()},
        {"Certificate: ", PlinthBuildInfo::_pCertificate()},
        {"Defines: ", PlinthBuildInfo::_pDefines()},
        {"DeviceCapabilities: ", PlinthBuildInfo::_pDeviceCapabilities()},
        {"OsVersion: ", PlinthBuildInfo::_pOsVersion()},
        {"Platform: ", PlinthBuildInfo::_pPlatform()},
        {"ProjectCode: ", PlinthBuildInfo::_pProjectCode()},
        {"SplitApk: ", PlinthBuildInfo::_pSplitApk() ? "True" : "False"},
        {"Title: ", PlinthBuildInfo::_pTitle()},
        {"Version: ", PlinthBuildInfo::_pVersion()},
    };
    std::string text;
    // The line break follows each entry, the last one included, so the text ends with an empty
    // line.
    for (const auto& [label, value] : lines)
        text += std::string(label) + value + NEW_LINE;
    return text;
}

} // namespace KorvaEngine
