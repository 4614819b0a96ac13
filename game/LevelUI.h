#pragma once
// A level-number element of the progress bar: the number text and a background that the bar's last
// element mirrors.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

namespace Orvel
{
class Text;
}

class LevelUI : public Orvel::Behaviour
{
    ORVEL_REFLECT(LevelUI)
public:
    /// Shows the number in decimal (nothing without a number text).
    void UpdateLevelNumber(int number);
    /// Mirrors the background horizontally (local scale (-1, 1, 1)).
    void FlipBackground();

    /// The text shown, or empty without a number text.
    std::string NumberText() const;

private:
    Orvel::Ref<Orvel::Text> _numberText;
    Orvel::Ref<Orvel::GameObject> _background;
};
