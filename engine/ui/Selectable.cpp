/*
 * Derives a control's state from a few flags and fades its graphic's tint towards that state's
 * colour. The pointer and selection handlers only set flags; OnFrameStep then calls ApplyTint,
 * which works out the state afresh, so a change of group or interactable setting shows without a
 * notification. Selection itself is held by UISelection, and this class keeps its own flag from
 * the select and deselect events.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISelection.h"

#include <algorithm>

namespace Orvel
{

ORVEL_REGISTER_TYPE(Selectable, Component)
{
    type.Field("_interactable", &Selectable::_interactable)
        .Field("_transition", &Selectable::_transition)
        .Field("_targetGraphic", &Selectable::_targetGraphic)
        .Field("_normalColor", &Selectable::_normalColor)
        .Field("_highlightedColor", &Selectable::_highlightedColor)
        .Field("_pressedColor", &Selectable::_pressedColor)
        .Field("_selectedColor", &Selectable::_selectedColor)
        .Field("_disabledColor", &Selectable::_disabledColor)
        .Field("_fadeDuration", &Selectable::_fadeDuration)
        .Method("Select", &Selectable::Select);
}

void Selectable::OnCreated()
{
    _rect = UIRect::Ensure(gameObject());
    if (!_targetGraphic)
        _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnabled() { ApplyTint(true); }

void Selectable::OnDisabled()
{
    // Without these resets the control could come back enabled still looking pressed or
    // highlighted.
    _pointerDown = false;
    _pointerInside = false;
    _hasSelection = false;
    if (IsSelected())
        UISelection::Set(nullptr);
}

Graphic* Selectable::TargetGraphic() const { return _targetGraphic.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    _targetGraphic = graphic;
    // If no tint can be applied now, the next one that can will snap rather than fade from the
    // former graphic's colour.
    _tintApplied = false;
    ApplyTint(true);
}

bool Selectable::IsInteractable() const
{
    if (!_interactable || !IsActiveAndEnabled())
        return false;
    const UIRect* rect = _rect.Get();
    return rect ? CanvasGroup::GroupsAllowInteraction(*rect) : CanvasGroup::GroupsAllowInteraction(gameObject());
}

glm::vec4& Selectable::ColorSlot(State state)
{
    switch (state)
    {
    case State::Highlighted: return _highlightedColor;
    case State::Pressed: return _pressedColor;
    case State::Selected: return _selectedColor;
    case State::Disabled: return _disabledColor;
    case State::Normal: break;
    }
    return _normalColor;
}

const glm::vec4& Selectable::StateColor(State state) const { return const_cast<Selectable*>(this)->ColorSlot(state); }

// Nothing is repainted here; if the state is current, the next ApplyTint sees a new target and
// fades to it.
void Selectable::SetStateColor(State state, const glm::vec4& color) { ColorSlot(state) = color; }

// The order of the tests is the priority. A control that was clicked and still has the selection
// shows Selected, not Highlighted, while the pointer rests on it.
Selectable::State Selectable::CurrentState() const
{
    if (!IsInteractable())
        return State::Disabled;
    if (IsPressed())
        return State::Pressed;
    if (_hasSelection)
        return State::Selected;
    if (_pointerInside)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint(bool instant)
{
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic || _transition != Transition::ColorTint)
        return;
    const glm::vec4 target = StateColor(CurrentState());
    // A zero duration must take this branch, since the fade below divides by it.
    if (!_tintApplied || instant || _fadeDuration <= 0.0f)
    {
        _fadeFrom = _fadeTo = target;
        _fadeTime = _fadeDuration;
        _tintApplied = true;
        graphic->SetTint(target);
        return;
    }
    if (target != _fadeTo)
    {
        // Starts from the tint on screen, so a state change in mid-fade does not jump.
        _fadeFrom = graphic->Tint();
        _fadeTo = target;
        _fadeTime = 0.0f;
    }
    _fadeTime = std::min(_fadeDuration, _fadeTime + Time::unscaledDeltaTime());
    graphic->SetTint(glm::mix(_fadeFrom, _fadeTo, _fadeTime / _fadeDuration));
}

void Selectable::OnFrameStep() { ApplyTint(false); }

void Selectable::Select() { UISelection::Set(&gameObject()); }

bool Selectable::IsSelected() const { return UISelection::Current() == &gameObject(); }

void Selectable::OnSelect(const UIEventData& data)
{
    // Set before the event is raised, so handlers that ask for the state see the new selection.
    _hasSelection = true;
    _onSelect.Raise(data);
}

void Selectable::OnDeselect(const UIEventData& data)
{
    _hasSelection = false;
    _onDeselect.Raise(data);
}

std::uint32_t Selectable::PointerEvents() const
{
    return kPointerEnter | kPointerExit | kPointerDown | kPointerUp;
}

void Selectable::OnPointerEnter(PointerEventData&) { _pointerInside = true; }

// The down flag stays, so sliding back on with the button held shows Pressed again.
void Selectable::OnPointerExit(PointerEventData&) { _pointerInside = false; }

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    _pointerDown = true;
    // A press counts as inside even if no enter event came first.
    _pointerInside = true;
    Select();
}

// Not gated by IsInteractable, so a control disabled in mid-press does not stay down.
void Selectable::OnPointerUp(PointerEventData&) { _pointerDown = false; }

} // namespace Orvel
