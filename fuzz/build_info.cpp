// Feeds arbitrary bytes to the build-information parser: any text must give its key and value lists
// (one entry per line, values never holding "=") and readable properties, never a crash or undefined
// behaviour.

#include "engine/core/Log.h"
#include "startup/AppVersionFacade.h"
#include "startup/PlinthBuildInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvel::LogSettings::SetEchoToStderr(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlinthBuildInfo::Reset();
    PlinthBuildInfo::Initialize(text);
    const auto& keys = PlinthBuildInfo::_pKeys();
    const auto& values = PlinthBuildInfo::_pValues();
    if (keys.size() != values.size() || keys.empty())
        std::abort();
    for (const auto& value : values)
        if (value.find('=') != std::string::npos || value.find('\n') != std::string::npos)
            std::abort();
    (void)PlinthBuildInfo::_pWidth();
    (void)PlinthBuildInfo::_pSplitApk();
    (void)PlinthBuildInfo::_pWantAab();
    (void)PlinthBuildInfo::GetDefine("B_", "none");
    (void)PlinthBuildInfo::GetDefine("", "none");
    (void)AppVersionFacade::Parse(PlinthBuildInfo::_pBundleVersion());
    return 0;
}
