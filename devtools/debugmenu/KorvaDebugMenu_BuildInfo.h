#pragma once
// The build information page: one "Label: value" line per build-information entry.

#include "devtools/debugmenu/KorvaDebugMenu.h"

namespace KorvaEngine
{

class KorvaDebugMenu_BuildInfo final : public KorvaDebugMenu
{
public:
    explicit KorvaDebugMenu_BuildInfo(std::string menuName);
    /// The page's text from the current build information.
    static std::string BuildInfoText();
};

} // namespace KorvaEngine
