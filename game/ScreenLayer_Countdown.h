#pragma once
// The countdown layer: shown when the last ball has been launched, it gives the launched balls `_maxTime`
// seconds to topple the king and then ends the run with GAMEOVER (unless the zone was completed).

#include "engine/reflect/TypeRegistry.h"

namespace Orvel
{
class Text;
}

class ScreenLayer_Countdown : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScreenLayer_Countdown)

public:
    /// The text shown: the remaining time rounded up ("5" down to "1"), empty once it has run out.
    const std::string& _pShownText() const { return _shownText; }
    float _pTimer() const { return _timer; }

    // Hooks, called by the engine only.
    /// The layer is shown: the timer starts again at `_maxTime`.
    void OnEnabled() override;
    void OnFrameStep() override;

private:
    void Show(const std::string& text);

    // Scene editor.
    float _maxTime = 5.0f;
    Orvel::Ref<Orvel::Text> _text;

    float _timer = 0.0f;
    bool _ended = false;
    std::string _shownText;
};
