#pragma once
// An on/off control: a click flips it, its check graphic is shown only while it is on, and a change
// raises its value event (with the new value) and makes the calls bound to it in the scene file.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UICall.h"

#include <vector>

namespace Orvel
{

class Toggle : public Selectable
{
    ORVEL_REFLECT(Toggle)
public:
    bool IsOn() const { return _isOn; }
    /// Sets the value; a change raises the value event.
    void SetIsOn(bool on);
    /// Sets the value without raising anything.
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const;
    void SetCheckGraphic(Graphic* graphic);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    std::uint32_t PointerEvents() const override;
    void OnPointerClick(PointerEventData& data) override;
    void OnCreated() override;

private:
    void ShowCheck();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    std::vector<UICall> _onValueChangedCalls;
    Event<bool> _onValueChanged;
};

} // namespace Orvel
