#pragma once
// The interface of components that take pointer events from the UI event system. A component says which
// events it takes (PointerEvents); the event system sends each event to every such component on the
// nearest object, from the object hit upwards, that has one. Selection events go to UISelectHandler.

#include "engine/ui/UIEventData.h"

#include <cstdint>

namespace Orvel
{

enum PointerEventBits : std::uint32_t
{
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kInitializePotentialDrag = 1u << 5,
    kBeginDrag = 1u << 6,
    kDrag = 1u << 7,
    kEndDrag = 1u << 8,
};

class UIPointerHandler
{
public:
    virtual ~UIPointerHandler() = default;
    /// The PointerEventBits this handler takes.
    virtual std::uint32_t PointerEvents() const = 0;

    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

class UISelectHandler
{
public:
    virtual ~UISelectHandler() = default;
    virtual void OnSelect(const UIEventData&) {}
    virtual void OnDeselect(const UIEventData&) {}
};

} // namespace Orvel
