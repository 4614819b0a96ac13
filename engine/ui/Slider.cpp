/*
 * Keeps a value within its range and shows it through the anchors of the fill and handle
 * rectangles. Pointer input runs the other way: a screen point becomes a fraction of the track,
 * then a value passed to SetValue, which is where listeners are told. Setters that alter the
 * range, direction or rectangles redraw as well, because the same value may then belong at another
 * place.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIPoint.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{

ORVEL_REGISTER_TYPE(Slider, Selectable)
{
    type.Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect)
        .Field("_direction", &Slider::_direction)
        .Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_onValueChanged", &Slider::_onValueChangedCalls);
}

void Slider::OnCreated()
{
    Selectable::OnCreated();
    // Brings the initial value into range without raising a change.
    _value = Clamped(_value);
    UpdateVisuals();
}

float Slider::Clamped(float value) const
{
    // Sorted because the minimum may be the larger number, and std::clamp needs its bounds in
    // order. A value that is not finite becomes the lower bound.
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    value = std::clamp(std::isfinite(value) ? value : lo, lo, hi);
    return _wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const
{
    // The signed range supports reversed limits: from 10 to 0, a value of 7.5 gives -2.5 / -10 =
    // 0.25.
    const float range = _maxValue - _minValue;
    return std::fabs(range) < 1e-12f ? 0.0f : std::clamp((_value - _minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(_minValue + (_maxValue - _minValue) * fraction); }

void Slider::SetValueWithoutNotify(float value)
{
    _value = Clamped(value);
    UpdateVisuals();
}

void Slider::SetValue(float value)
{
    const float next = Clamped(value);
    // Compared after clamping, so pushing further against an end raises nothing.
    if (next == _value)
        return;
    SetValueWithoutNotify(next);
    // A listener may destroy the slider, so its members are used after the event only if the
    // reference still holds.
    const Ref<Slider> self(this);
    _onValueChanged.Raise(_value);
    if (self)
        UICall::InvokeAll(_onValueChangedCalls, "[Slider] '" + gameObject().Name() + "'");
}

void Slider::SetRange(float minValue, float maxValue)
{
    _minValue = minValue;
    _maxValue = maxValue;
    SetValue(_value);
    // Needed even when the value stays: 5 moves from the middle to a quarter when 0 to 10 becomes
    // 0 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole)
{
    _wholeNumbers = whole;
    SetValue(_value);
}

void Slider::SetDirection(Direction direction)
{
    _direction = direction;
    UpdateVisuals();
}

UIRect* Slider::FillRect() const { return _fillRect.Get(); }
UIRect* Slider::HandleRect() const { return _handleRect.Get(); }

void Slider::SetFillRect(UIRect* rect)
{
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(UIRect* rect)
{
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    const int axis = (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    const float n = NormalizedValue();
    if (UIRect* fill = _fillRect.Get())
    {
        glm::vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps its
        // anchors.
        lo[axis] = reversed ? 1.0f - n : 0.0f;
        hi[axis] = reversed ? 1.0f : n;
        fill->SetAnchors(lo, hi);
    }
    if (UIRect* handle = _handleRect.Get())
    {
        glm::vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& data)
{
    UIRect* area = nullptr;
    // The handle's anchors are fractions of its parent, so measuring in that parent puts the
    // handle under the pointer.
    if (UIRect* handle = _handleRect.Get())
        area = handle->ParentRect();
    if (!area)
        if (UIRect* fill = _fillRect.Get())
            area = fill->ParentRect();
    if (!area)
        area = GetComponent<UIRect>();
    glm::vec2 local;
    if (!area || !UIPoint::ScreenToLocalPoint(*area, data.position, local))
        return;
    const UIBounds& r = area->CachedRect();
    const int axis = (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
    const float size = r.Size()[axis];
    if (!(size > 0.0f))
        return;
    // On a track from -100 to 100, a local 50 gives 0.75, or 0.25 when reversed. Past either end
    // the pointer holds the end value.
    float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom)
        n = 1.0f - n;
    SetNormalizedValue(n);
}

std::uint32_t Slider::PointerEvents() const
{
    return Selectable::PointerEvents() | kInitializePotentialDrag | kDrag;
}

void Slider::OnPointerDown(PointerEventData& data)
{
    Selectable::OnPointerDown(data);
    // Checked again because the base handler returns without a sign when it refuses the press.
    if (IsInteractable())
        SetFromPointer(data);
}

// The value should follow the pointer from its first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data)
{
    if (IsInteractable())
        SetFromPointer(data);
}

} // namespace Orvel
