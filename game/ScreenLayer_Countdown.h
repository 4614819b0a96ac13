#pragma once
// The countdown layer: added when the last ball has been launched, it gives the launched balls `_maxTime`
// seconds to topple the king and then ends the run with GAMEOVER (unless the zone was completed).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

#include <string>

namespace Orvel
{
class Text;
}

class ScreenLayer_Countdown : public ScreenBase
{
    ORVEL_REFLECT(ScreenLayer_Countdown)

public:
    ScreenLayer_Countdown();
    static ScreenLayer_Countdown* _pInstance() { return _instance.Get(); }

    /// The text shown: the time left rounded up ("5" down to "1"), empty once it has run out.
    const std::string& _pShownText() const { return _shownText; }
    float _pTimer() const { return _timer; }

    // Hooks, called by the engine only.
    void OnFrameStep() override;

protected:
    /// The timer starts again at `_maxTime`.
    void OnShowScreen() override;

private:
    void Show(const std::string& text);

    static inline Orvel::Ref<ScreenLayer_Countdown> _instance;

    // Scene editor.
    float _maxTime = 5.0f;
    Orvel::Ref<Orvel::Text> _countdownText;

    float _timer = 0.0f;
    bool _ended = false;
    std::string _shownText;
};
