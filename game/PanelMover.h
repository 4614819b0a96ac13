#pragma once
// The button panel of the results layer: it starts 100 units below its resting place with both buttons
// transparent, and rises into place while the buttons fade in, over a sixth of a second.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <glm/glm.hpp>

namespace Orvel
{
class Image;
class UIRect;
} // namespace Orvel

class PanelMover : public Orvel::Behaviour
{
    ORVEL_REFLECT(PanelMover)
public:
    /// How far below its resting place the panel starts.
    static constexpr float DROP = 100.0f;

    /// Starts the rise again (the panel drops back on the next frame).
    void Reset();
    /// The rise has finished: the buttons are in place and fully shown.
    bool _pIsInPlace() const { return _alpha >= 1.0f; }

    // Engine hooks.
    void OnCreated() override;
    void OnFrameStep() override;

private:
    void SetButtonsAlpha(float alpha);

    Orvel::Ref<Orvel::UIRect> _rt;
    glm::vec3 _pos{0.0f};
    Orvel::Ref<Orvel::Image> _homeButton;
    Orvel::Ref<Orvel::Image> _continueButton;
    float _alpha = 0.0f;
};
