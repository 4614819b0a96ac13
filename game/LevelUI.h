#pragma once
// A level-number element of the progress bar: the number text and a background that the bar's last
// element mirrors.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

class LevelUI : public Orvel::Behaviour
{
    ORVEL_REFLECT(LevelUI)
public:
    /// Shows the number in decimal.
    void UpdateLevelNumber(int number);
    /// Mirrors the background horizontally (local scale (-1, 1, 1)).
    void FlipBackground();

    /// The text shown.
    const std::string& NumberText() const { return _shownNumber; }

private:
    Orvel::Ref<Orvel::GameObject> _background;
    std::string _shownNumber;
};
