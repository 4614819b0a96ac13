#pragma once
// The title screen. Here: the best-score text, set by the score manager, and the first press that
// starts the game.

#include "game/GlobalDefines.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

namespace Orvel
{
class Text;
}

class Screen_Title : public Orvel::Behaviour
{
    ORVEL_REFLECT(Screen_Title)
public:
    /// The title screen registered when it was created, or null.
    static Screen_Title* _pInstance() { return _instance.Get(); }

    /// Shows the best score in decimal.
    void UpdateBestScoreText(int score);
    /// The best-score text shown, or empty without a best-score text.
    std::string BestScoreText() const;

    void OnCreated() override { _instance = this; }
    /// A fresh press of the primary pointer while the title is up writes GAME_START.
    void OnFrameStep() override;

private:
    static inline Orvel::Ref<Screen_Title> _instance;
    Orvel::Ref<Orvel::Text> _bestScoreText;
};
