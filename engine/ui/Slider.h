#pragma once
// A control that picks a value in a range by pressing or dragging along it. Its fill rectangle spans
// from the start to the value and its handle rectangle sits at the value (both anchored inside their
// parents); a change raises the value event with the new value and makes the calls bound to it.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UICall.h"

#include <vector>

namespace Orvel
{
class UIRect;

class Slider : public Selectable
{
    ORVEL_REFLECT(Slider)
public:
    enum class Direction
    {
        LeftToRight = 0,
        RightToLeft,
        BottomToTop,
        TopToBottom,
    };

    float Value() const { return _value; }
    /// Sets the value (clamped to the range, rounded for whole numbers); a change raises the event.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    /// Sets the range; the value is clamped into it.
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    UIRect* FillRect() const;
    UIRect* HandleRect() const;
    void SetFillRect(UIRect* rect);
    void SetHandleRect(UIRect* rect);
    Event<float>& OnValueChanged() { return _onValueChanged; }

    std::uint32_t PointerEvents() const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnCreated() override;

private:
    float Clamped(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    Ref<UIRect> _fillRect;
    Ref<UIRect> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    std::vector<UICall> _onValueChangedCalls;
    Event<float> _onValueChanged;
};

template <> struct EnumNames<Slider::Direction>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<Slider::Direction, std::string>> Names()
    {
        return {{Slider::Direction::LeftToRight, "LeftToRight"},
                {Slider::Direction::RightToLeft, "RightToLeft"},
                {Slider::Direction::BottomToTop, "BottomToTop"},
                {Slider::Direction::TopToBottom, "TopToBottom"}};
    }
};

} // namespace Orvel
