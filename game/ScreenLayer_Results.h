#pragma once
// The results screen shown when a level is finished: fired, collected and remaining balls and the
// accuracy, with a home button (back to the title) and a continue button (on to the next level).

#include "engine/reflect/TypeRegistry.h"

namespace Orvel
{
class Text;
}

class ScreenLayer_Results : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScreenLayer_Results)

public:
    /// Back to the title: counters cleared, the score saved, the world rebuilt, TITLE_SCREEN.
    void OnHomePressed();
    /// On to the next level: the frozen flight resumes and PLAYING is written.
    void OnContinuePressed();
    /// The accuracy text: hits ÷ launches × 100, at most 100, without decimals, followed by "%"
    /// ("0%" when nothing was launched).
    static std::string AccuracyText(int hits, int launches);

    // Hooks, called by the engine only.
    /// The screen is shown: the level's figures are written to the texts.
    void OnEnabled() override;

private:
    // Scene editor.
    Orvel::Ref<Orvel::Text> _firedText;
    Orvel::Ref<Orvel::Text> _collectedText;
    Orvel::Ref<Orvel::Text> _remainingText;
    Orvel::Ref<Orvel::Text> _accuracyText;
};
