#pragma once
// A running engine with the UI's two systems, a 540x960 screen and a root canvas built for a 1080x1920
// reference (so one canvas unit is half a pixel), with helpers to put UI elements on it.

#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/ui/UISelection.h"
#include "engine/window/Screen.h"
#include "tests/support/EngineFixture.h"

namespace KfTest
{

/// A pointer the test moves by hand.
class ManualPointer : public Orvel::PointerSource
{
public:
    Orvel::PointerSample Read() override
    {
        Orvel::PointerSample s = next;
        next.pressed = next.released = false;
        return s;
    }
    void Down(glm::vec2 p)
    {
        next.held = next.pressed = true;
        next.position = p;
    }
    void Move(glm::vec2 p) { next.position = p; }
    void Up()
    {
        next.held = false;
        next.released = true;
    }
    Orvel::PointerSample next;
};

class UIFixture : public EngineFixture
{
protected:
    UIFixture()
    {
        Orvel::Screen::SetSize(540, 960);
        auto pointer = std::make_unique<ManualPointer>();
        _pointer = pointer.get();
        _events = engine().AddSystem(std::make_unique<Orvel::UIEventSystem>(std::move(pointer)));
        _render = engine().AddSystem(std::make_unique<Orvel::UIRenderSystem>());
        _canvas = scene().CreateObject("Canvas")->AddComponent<Orvel::Canvas>();
    }
    ~UIFixture() override { Orvel::Screen::Reset(); }

    /// A child object with a rectangle; the parent defaults to the canvas.
    Orvel::UIRect* Rect(const std::string& name, Orvel::Transform* parent = nullptr, glm::vec2 position = {0, 0},
                        glm::vec2 size = {100, 100})
    {
        Orvel::GameObject* object = scene().CreateObject(name, parent ? parent : &_canvas->transform());
        Orvel::UIRect* rect = object->AddComponent<Orvel::UIRect>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return rect;
    }
    template <typename T>
    T* Make(const std::string& name, Orvel::Transform* parent = nullptr, glm::vec2 position = {0, 0},
            glm::vec2 size = {100, 100})
    {
        return Rect(name, parent, position, size)->gameObject().template AddComponent<T>();
    }
    /// Canvas units to screen pixels for the default canvas (its centre is the screen's centre).
    static glm::vec2 ToScreen(glm::vec2 canvasFromCentre) { return glm::vec2(270, 480) + canvasFromCentre * 0.5f; }

    ManualPointer* _pointer = nullptr;
    Orvel::UIEventSystem* _events = nullptr;
    Orvel::UIRenderSystem* _render = nullptr;
    Orvel::Canvas* _canvas = nullptr;
};

} // namespace KfTest
