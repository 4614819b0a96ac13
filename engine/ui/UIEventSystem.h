#pragma once
// The engine system that brings the pointer to the UI. At the start of every frame it reads the primary
// pointer from its source (the engine's input by default), finds what is under it (UIRaycaster: front to
// back, the first raycast target wins and blocks what lies behind it, as groups and clipping allow) and
// sends the pointer events to the handlers on or above that object: enter and exit as the hovered
// object changes; down, up and click (released over the object it went down on); potential drag, begin
// drag, drag and end drag once the pointer has moved past the drag threshold (a drag taken by another
// object than the press, such as a scroll view around a button, ends the press without a click).
// Pressing selects the pressed control, or clears the selection when the press is elsewhere.
//
// A simulated finger uses the same path, so a simulated press respects everything a real one does:
//   ui->SimulateClick(*retryButton);  // down in the next frame, up in the one after
// While simulated samples are queued they are used instead of the source, one per frame.

#include "engine/runtime/EngineSystem.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UIEventData.h"

#include <array>
#include <memory>

namespace Orvel
{
class Component;

class UIEventSystem : public EngineSystem
{
public:
    static constexpr float kDefaultDragThreshold = 10.0f;
    static constexpr std::size_t kSimulatedCapacity = 32;

    /// Reads the pointer from the engine's input.
    UIEventSystem();
    /// Reads the pointer from the given source (null: the pointer is idle).
    explicit UIEventSystem(std::unique_ptr<PointerSource> source);
    ~UIEventSystem() override;

    const char* SystemName() const override { return "UIEvents"; }
    /// The live UI event system, or null.
    static UIEventSystem* Current();

    // Pointer source.
    void SetPointerSource(std::unique_ptr<PointerSource> source);
    PointerSource* Source() const { return _source.get(); }
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Simulated finger.
    /// Queues a finger going down at a screen point in the next processed frame and lifting there in the
    /// frame after.
    void SimulatePointerClick(const glm::vec2& screen);
    /// SimulatePointerClick at the centre of a control's rectangle on the screen; false (with a warning
    /// line) when the control has no rectangle or its centre is off the screen.
    bool SimulateClick(Component& control);
    /// Queues one sample (pressed and released follow from held changing, unless set); false (with an
    /// error line) when the queue is full.
    bool SimulatePointer(const PointerSample& sample);
    bool HasSimulatedInput() const { return _queued > 0; }

    // State of the last processed frame.
    const PointerEventData& Pointer() const { return _data; }
    /// The raycast target under the pointer, or null.
    GameObject* HoveredObject() const { return _data.currentRaycast.object; }
    bool IsPointerOverUI() const { return _data.currentRaycast.IsValid(); }
    /// The pointer is down and a control (a button, say) took its press: game code reading the raw
    /// pointer leaves such a press to the UI.
    bool IsPressTakenByControl() const { return _data.pointerPress.Get() != nullptr; }

    /// Processes one frame of pointer input now (the frame does this at its start).
    void Process();
    void OnFrameBegin() override { Process(); }

    /// The nearest object, from an object upwards, with an enabled handler of any of the event bits.
    static GameObject* FindHandlerObject(GameObject* from, std::uint32_t eventBits);
    /// Sends one pointer event (a single PointerEventBits value) to every enabled handler of it on the
    /// object.
    static void Send(GameObject* target, std::uint32_t eventBit, PointerEventData& data);

private:
    void UpdateHover(GameObject* over);
    void Press(GameObject* over);
    void Drag();
    void Release(GameObject* over);

    std::unique_ptr<PointerSource> _source;
    std::array<PointerSample, kSimulatedCapacity> _simulated{};
    std::size_t _first = 0;
    std::size_t _queued = 0;
    PointerEventData _data;
    bool _held = false;
    bool _hasPosition = false;
    bool _processing = false;
    float _dragThreshold = kDefaultDragThreshold;
};

} // namespace Orvel
