#pragma once
// Sits beside a screen and makes every interactive control under it a focusable element of the focus
// navigator shared by all screens. It follows its screen's show, exit and layout events, and leaves the
// navigator when it is disabled or destroyed.

#include "ui/navigation/DpadUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Orvel
{
class GameObject;
class Graphic;
} // namespace Orvel

class FullScreenCollider;
class ScreenBase;

class ScreenElementLinks : public Orvel::Behaviour, public KorvaEngine::DpadUI::IScreen
{
    ORVEL_REFLECT(ScreenElementLinks)
public:
    static constexpr const char* LOG_TAG = "[ScreenElementLinks] ";

    /// One focusable control of the screen.
    class Element : public KorvaEngine::DpadUI::IElement
    {
    public:
        Element(ScreenElementLinks& screen, Orvel::Graphic* widget);
        KorvaEngine::DpadUI::IScreen* _pScreen() const override;
        KorvaEngine::Rect _pRect() const override { return _rect; }
        int _pDepth() const override;
        bool _pIsVisible() const override;
        void RefreshRect() override;
        void OnGainedFocus() override {}
        void OnLostFocus() override {}
        Orvel::Graphic* _pWidget() const;
        bool _pIsOrphan = false;

    private:
        ScreenElementLinks* _screen;
        Orvel::Ref<Orvel::Graphic> _widget;
        KorvaEngine::Rect _rect;
    };

    /// The navigator shared by all screens.
    static KorvaEngine::DpadUI& _pDpadUI();
    static void ChangeFocus(const glm::vec2& dir) { _pDpadUI().ChangeFocus(dir); }
    /// The focused control's graphic when the focus is an element of a screen, else none.
    static Orvel::Graphic* _pFocusElement();
    /// The navigator's focus changes, told as the focused controls' graphics (old, new).
    static Orvel::Event<Orvel::Graphic*, Orvel::Graphic*>& _pOnFocusElementChanged();
    /// A graphic that can take focus: it exists, its object is not ignored, and a control is on it.
    static bool IsWidgetInteractive(const Orvel::Graphic* graphic,
                                    const std::vector<Orvel::Ref<Orvel::GameObject>>* ignore = nullptr);
    /// The graphic's rectangle in screen pixels (x right, y up).
    static KorvaEngine::Rect GetWidgetRect(const Orvel::Graphic* graphic);

    /// The control never takes focus; its element is dropped.
    void IgnoreWidget(Orvel::Graphic* graphic);
    void SetInitialFocus(Orvel::GameObject* object);
    void SetIsBlocking(bool isBlocking) { _isBlocking = isBlocking; }
    /// Finds the screen's controls again (also run when the screen reports new content).
    void RefreshElements();
    const std::vector<std::unique_ptr<Element>>& _pElements() const { return _elements; }

    // DpadUI::IScreen
    int _pElementCount() const override { return static_cast<int>(_elements.size()); }
    KorvaEngine::DpadUI::IElement* GetElement(int i) override;
    KorvaEngine::DpadUI::IElement* _pInitialFocusElement() override;
    int _pDepth() const override;
    bool _pIsBlocking() const override { return _isBlocking; }
    bool _pIsScrollingHorizontal() const override { return _isScrollingHorizontal; }
    bool _pIsScrollingVertical() const override { return _isScrollingVertical; }
    bool GetBlockingElementDepth(int& blockingElementDepth) override;
    void OnElementGainedFocus(KorvaEngine::DpadUI::IElement*) override {}
    void OnElementLostFocus(KorvaEngine::DpadUI::IElement*) override {}

    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Subscribe();
    void Unsubscribe();
    void LeaveNavigator();

    Orvel::Ref<Orvel::GameObject> _initialFocus;
    std::vector<Orvel::Ref<Orvel::GameObject>> _ignoreWidgets;
    bool _isBlocking = false;
    bool _isScrollingHorizontal = false;
    bool _isScrollingVertical = false;

    std::vector<std::unique_ptr<Element>> _elements;
    std::vector<Orvel::Ref<FullScreenCollider>> _fullScreenColliders;
    Orvel::Ref<ScreenBase> _screenBase;
    Orvel::EventId _onShowId = 0, _onShowCompleteId = 0, _onExitId = 0, _onExitCompleteId = 0,
                   _onLayoutId = 0;
    // Reused while refreshing, so a layout change does not allocate once warm.
    std::vector<Orvel::Graphic*> _graphicsScratch;
};
