/*
 * Turns one pointer sample per frame into events for UI handlers. Process takes the oldest
 * simulated sample if one is queued, otherwise reads the source, raycasts the position once, then
 * runs hover, press, drag and release in that order. These steps share one event record, which
 * together with the held flag carries a press from frame to frame. Handlers may destroy objects
 * along the way, so objects needed after an event are held by Ref and fetched again.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/UIPoint.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISelection.h"
#include "engine/ui/UIWarn.h"
#include "engine/window/Screen.h"

namespace Orvel
{
namespace
{
UIEventSystem* g_currentEventSystem = nullptr;

void Call(UIPointerHandler& h, std::uint32_t bit, PointerEventData& data)
{
    switch (bit)
    {
    case kPointerEnter:
        h.OnPointerEnter(data);
        break;
    case kPointerExit:
        h.OnPointerExit(data);
        break;
    case kPointerDown:
        h.OnPointerDown(data);
        break;
    case kPointerUp:
        h.OnPointerUp(data);
        break;
    case kPointerClick:
        h.OnPointerClick(data);
        break;
    case kInitializePotentialDrag:
        h.OnInitializePotentialDrag(data);
        break;
    case kBeginDrag:
        h.OnBeginDrag(data);
        break;
    case kDrag:
        h.OnDrag(data);
        break;
    case kEndDrag:
        h.OnEndDrag(data);
        break;
    default:
        break;
    }
}
} // namespace

UIEventSystem::UIEventSystem() : UIEventSystem(std::make_unique<InputPointerSource>()) {}

UIEventSystem::UIEventSystem(std::unique_ptr<PointerSource> source) : _source(std::move(source))
{
    g_currentEventSystem = this;
}

UIEventSystem::~UIEventSystem()
{
    // A system made later has already taken over as the current one, and then it stays.
    if (g_currentEventSystem == this)
        g_currentEventSystem = nullptr;
}

UIEventSystem* UIEventSystem::Current()
{
    return g_currentEventSystem;
}

void UIEventSystem::SetPointerSource(std::unique_ptr<PointerSource> source)
{
    _source = std::move(source);
}

bool UIEventSystem::SimulatePointer(const PointerSample& sample)
{
    if (_queued == _simulated.size())
    {
        LogError("[UIEventSystem] too many simulated pointer samples queued; this one is dropped");
        return false;
    }
    // The queue is a ring: with _first = 30 and _queued = 3 the sample goes into slot 33 % 32 = 1.
    _simulated[(_first + _queued) % _simulated.size()] = sample;
    ++_queued;
    return true;
}

void UIEventSystem::SimulatePointerClick(const glm::vec2& screen)
{
    // Room for both samples is checked first, so a click is not queued as a down without its up.
    if (_queued + 2 > _simulated.size())
    {
        LogError("[UIEventSystem] too many simulated pointer samples queued; the click is dropped");
        return;
    }
    PointerSample down;
    down.held = down.pressed = true;
    down.position = screen;
    PointerSample up;
    up.released = true;
    up.position = screen;
    SimulatePointer(down);
    SimulatePointer(up);
}

bool UIEventSystem::SimulateClick(Component& control)
{
    UIRect* rect = control.GetComponent<UIRect>();
    if (!rect)
    {
        LogWarning("[UIEventSystem] cannot press '" + control.gameObject().Name() + "': it has no UIRect");
        return false;
    }
    const glm::vec2 centre = UIPoint::ScreenRect(*rect).Center();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(Screen::Width()) ||
        centre.y > static_cast<float>(Screen::Height()))
    {
        LogWarning("[UIEventSystem] cannot press '" + control.gameObject().Name() + "': its centre (" +
                   UINumber(centre.x) + ", " + UINumber(centre.y) + ") is off the screen");
        return false;
    }
    // The samples go through the raycast like real ones, so a graphic in front of the control at
    // this point can take the click instead.
    SimulatePointerClick(centre);
    return true;
}

GameObject* UIEventSystem::FindHandlerObject(GameObject* from, std::uint32_t eventBits)
{
    // The nearest object wins as soon as one enabled handler on it wants any of the bits. For a
    // label without handlers inside a button, this gives the button.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (c->IsActiveAndEnabled())
                if (auto* h = dynamic_cast<UIPointerHandler*>(c.get()); h && (h->PointerEvents() & eventBits))
                    return &t->gameObject();
    return nullptr;
}

// Visits this object alone and does not climb to its parents, so callers choose the target with
// FindHandlerObject first.
void UIEventSystem::Send(GameObject* target, std::uint32_t eventBit, PointerEventData& data)
{
    if (!target)
        return;
    data.selectedObject = UISelection::Current();
    // Handlers may destroy components (their own included) or the object: each one present is called
    // at most once, and none after the object is gone.
    const Scene::HookScope scope(target->scene());
    target->VisitComponents(
        [&](Component& c)
        {
            if (!c.IsActiveAndEnabled())
                return;
            if (auto* h = dynamic_cast<UIPointerHandler*>(&c); h && (h->PointerEvents() & eventBit))
                Call(*h, eventBit, data);
        });
}

void UIEventSystem::Process()
{
    // A handler that calls Process would otherwise change the shared record in the middle of a
    // frame.
    if (_processing)
        return;
    _processing = true;
    PointerSample s;
    const bool simulated = _queued > 0;
    if (simulated)
    {
        s = _simulated[_first];
        _first = (_first + 1) % _simulated.size();
        --_queued;
    }
    else if (_source)
        s = _source->Read();
    // Either the sample's flags or a change of held makes an edge: _held true, then a sample with
    // held false and no flags, gives a release. A sample flagged both pressed and released gives
    // both, a tap within one frame.
    const bool pressed = s.pressed || (!_held && s.held);
    const bool released = s.released || (_held && !s.held && !pressed);
    _data.simulated = simulated;
    // The first sample has no earlier position, so its delta is zero and not a jump from the
    // corner.
    _data.delta = _hasPosition ? s.position - _data.position : glm::vec2(0.0f);
    _data.position = s.position;
    _hasPosition = true;

    UIRaycastHit hit;
    UIRaycaster::RaycastTop(s.position, hit);
    _data.currentRaycast = hit;
    GameObject* over = hit.object;
    // Hover handlers run before the press and may destroy the object that was hit.
    const Ref<GameObject> overRef(over);

    UpdateHover(over);
    if (pressed)
        Press(overRef.Get());
    // A tap within one frame skips dragging. If a handler had turned the threshold off, a drag
    // would begin at once and could cost the pressed object its click.
    if (!pressed || !released)
        if (_held || pressed)
            Drag();
    if (released)
        Release(overRef.Get());
    // A press flagged without held still counts as held, so the next sample with held false
    // releases it.
    _held = (s.held || pressed) && !released;
    _processing = false;
}

void UIEventSystem::UpdateHover(GameObject* over)
{
    // Both bits are searched together, so a handler of exit alone is still tracked as entered and
    // gets its exit later.
    GameObject* enter = FindHandlerObject(over, kPointerEnter | kPointerExit);
    GameObject* previous = _data.pointerEnter.Get();
    if (enter == previous)
        return;
    _data.pointerEnter = enter;
    // The exit handler may destroy the object about to be entered: it is reached through a handle.
    const Ref<GameObject> entered(enter);
    Send(previous, kPointerExit, _data);
    // The exit handler receives the record too, so enter is sent only if pointerEnter still names
    // this object.
    if (GameObject* stillThere = entered.Get(); stillThere && _data.pointerEnter == stillThere)
        Send(stillThere, kPointerEnter, _data);
}

void UIEventSystem::Press(GameObject* over)
{
    _data.eligibleForClick = true;
    _data.dragging = false;
    _data.useDragThreshold = true;
    // Movement that led up to the press is not part of a drag.
    _data.delta = glm::vec2(0.0f);
    _data.pressPosition = _data.position;
    _data.pressRaycast = _data.currentRaycast;
    const Ref<GameObject> overRef(over);

    GameObject* selectable = nullptr;
    for (Transform* t = over ? &over->transform() : nullptr; t && !selectable; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<UISelectHandler*>(c.get()))
            {
                selectable = &t->gameObject();
                break;
            }
    // Clears the old selection unless the press is on it or on something below it whose nearest
    // select handler it is. The pressed control is not selected here.
    if (selectable != UISelection::Current())
        UISelection::Set(nullptr);

    // Click handlers are tried only when no object up to the root takes the down event. A parent
    // that takes down therefore wins over a nearer child that takes only clicks, and the child
    // gets no click, as Release compares the two.
    GameObject* press = FindHandlerObject(overRef.Get(), kPointerDown);
    if (!press)
        press = FindHandlerObject(overRef.Get(), kPointerClick);
    _data.pointerPress = press;
    Send(press, kPointerDown, _data);

    // Looked up after the down event, through the handle, since a down handler may have destroyed
    // the object.
    GameObject* drag = FindHandlerObject(overRef.Get(), kDrag);
    _data.pointerDrag = drag;
    Send(drag, kInitializePotentialDrag, _data);
}

void UIEventSystem::Drag()
{
    GameObject* drag = _data.pointerDrag.Get();
    if (!drag)
        return;
    // Measured from the press point and not from the last frame, so slow movement adds up: at a
    // threshold of 10, an offset of (6, 8) has length 10 and begins the drag.
    if (!_data.dragging &&
        (!_data.useDragThreshold || glm::length(_data.position - _data.pressPosition) >= _dragThreshold))
    {
        _data.dragging = true;
        Send(drag, kBeginDrag, _data);
        drag = _data.pointerDrag.Get();
    }
    if (!_data.dragging || !drag)
        return;
    // A separate pressed object gets its up event now, and clearing pointerPress keeps Release
    // from sending a second one. An object that takes both press and drag keeps its press and can
    // still be clicked.
    if (GameObject* press = _data.pointerPress.Get(); press && press != drag)
    {
        Send(press, kPointerUp, _data);
        _data.eligibleForClick = false;
        _data.pointerPress = nullptr;
    }
    if (_data.delta != glm::vec2(0.0f))
        Send(_data.pointerDrag.Get(), kDrag, _data);
}

void UIEventSystem::Release(GameObject* over)
{
    const Ref<GameObject> overRef(over);
    GameObject* press = _data.pointerPress.Get();
    Send(press, kPointerUp, _data);
    // Both objects are fetched after the up event, whose handlers may have destroyed them. Sliding
    // off a button before release finds another click object or none, so no click is sent.
    GameObject* click = FindHandlerObject(overRef.Get(), kPointerClick);
    press = _data.pointerPress.Get();
    if (press && press == click && _data.eligibleForClick)
        Send(press, kPointerClick, _data);
    if (_data.dragging)
        Send(_data.pointerDrag.Get(), kEndDrag, _data);
    // Cleared only after the last event, so click and end-drag handlers still find the press and
    // drag in the record.
    _data.pointerPress = nullptr;
    _data.pointerDrag = nullptr;
    _data.dragging = false;
    _data.eligibleForClick = false;
}

} // namespace Orvel
