#pragma once
// The base of the interactive controls (buttons, toggles, sliders): whether it can be used, the colour
// tint it lays over its target graphic for its state (normal, highlighted while the pointer is over it,
// pressed, selected, disabled when it cannot be used), fading between tints on the unscaled clock, and
// the select and deselect events of focus navigation. A control can be used when it is interactable,
// enabled on an active object, and every group above it allows interaction.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIPointerHandler.h"

#include <glm/glm.hpp>

namespace Orvel
{
class Graphic;
class UIRect;

class Selectable : public Component, public UIPointerHandler, public UISelectHandler
{
    ORVEL_REFLECT(Selectable)
public:
    enum class Transition
    {
        None = 0,
        ColorTint = 1,
    };
    enum class State
    {
        Normal = 0,
        Highlighted,
        Pressed,
        Selected,
        Disabled,
    };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Interactable, enabled on an active object, and allowed by the groups above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Transition TransitionMode() const { return _transition; }
    void SetTransitionMode(Transition transition) { _transition = transition; }
    /// The tint for a state.
    const glm::vec4& StateColor(State state) const;
    void SetStateColor(State state, const glm::vec4& color);
    float FadeDuration() const { return _fadeDuration; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }

    /// The state now (what the tint is heading for).
    State CurrentState() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    // Selection.
    /// Makes this control the current selection.
    void Select();
    bool IsSelected() const;
    /// Raised with the selection's record when the control becomes, or stops being, the selection (or
    /// when focus navigation sends those events to it directly).
    Event<const UIEventData&>& OnSelectEvent() { return _onSelect; }
    Event<const UIEventData&>& OnDeselectEvent() { return _onDeselect; }
    void OnSelect(const UIEventData& data) override;
    void OnDeselect(const UIEventData& data) override;

    std::uint32_t PointerEvents() const override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrameStep() override;

private:
    void ApplyTint(bool instant);
    glm::vec4& ColorSlot(State state);

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    Ref<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float _fadeDuration = 0.1f;

    Ref<UIRect> _rect;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _hasSelection = false;
    glm::vec4 _fadeFrom{1.0f};
    glm::vec4 _fadeTo{1.0f};
    float _fadeTime = 0.0f;
    bool _tintApplied = false;
    Event<const UIEventData&> _onSelect;
    Event<const UIEventData&> _onDeselect;
};

} // namespace Orvel
