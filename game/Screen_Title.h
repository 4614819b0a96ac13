#pragma once
// The title screen: the game's name, the best score (set by the score manager) and a hint; the first
// press while it is up starts the game.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "ui/screens/ScreenBase.h"

#include <string>

namespace Orvel
{
class Text;
}

class Screen_Title : public ScreenBase
{
    ORVEL_REFLECT(Screen_Title)

public:
    Screen_Title();

    /// The title screen created last, or null.
    static Screen_Title* _pInstance() { return _instance.Get(); }

    /// Shows the best score in decimal.
    void UpdateBestScoreText(int score);
    /// The best-score text shown, or empty without a best-score text.
    std::string BestScoreText() const;

    // Hooks, called by the engine only.
    void OnCreated() override;
    /// A press that went down in this frame, while the game is at its title, writes GAME_START.
    void OnFrameStep() override;

private:
    static inline Orvel::Ref<Screen_Title> _instance;

    // Scene editor.
    Orvel::Ref<Orvel::Text> _bestScoreText;
};
