#pragma once
// The focus navigator: it knows the screens that take part and the focusable elements they contribute,
// works out which screens (or parts of them) block the ones beneath, and moves the focus to the most
// fitting element in a direction by geometry. Screens and elements take part through two small
// interfaces. Main thread only.

#include "core/extensions/Rect.h"

#include "engine/core/Event.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace KorvaEngine
{
class DpadUI
{
public:
    class IElement;

    class IScreen
    {
    public:
        virtual ~IScreen() = default;
        virtual int _pElementCount() const = 0;
        virtual IElement* GetElement(int i) = 0;
        virtual IElement* _pInitialFocusElement() = 0;
        /// Screens of higher depth are in front.
        virtual int _pDepth() const = 0;
        /// Blocks every screen of lower depth.
        virtual bool _pIsBlocking() const = 0;
        /// Elements beyond the left or right screen edge stay targetable.
        virtual bool _pIsScrollingHorizontal() const = 0;
        /// Elements beyond the top or bottom screen edge stay targetable.
        virtual bool _pIsScrollingVertical() const = 0;
        /// True when part of the screen blocks lower screens; blockingElementDepth is the element depth
        /// below which the screen's own elements are blocked too.
        virtual bool GetBlockingElementDepth(int& blockingElementDepth) = 0;
        virtual void OnElementGainedFocus(IElement* element) = 0;
        virtual void OnElementLostFocus(IElement* element) = 0;
    };

    class IElement
    {
    public:
        virtual ~IElement() = default;
        virtual IScreen* _pScreen() const = 0;
        /// Screen pixels, x to the right, y upward.
        virtual Rect _pRect() const = 0;
        /// Draw order within the screen.
        virtual int _pDepth() const = 0;
        virtual bool _pIsVisible() const = 0;
        virtual void RefreshRect() = 0;
        virtual void OnGainedFocus() = 0;
        virtual void OnLostFocus() = 0;
    };

    static constexpr float CLOSE_ANGLE_MAX_DEFAULT = 10.0f;
    static constexpr float ALLOW_ANGLE_MAX_DEFAULT = 60.0f;

    explicit DpadUI(std::string instanceId);

    /// Moves the focus to the best element in the direction (x right, y up).
    void ChangeFocus(const glm::vec2& dir);
    void OnShowScreen(IScreen* screen);
    void OnShowScreenComplete(IScreen* screen);
    void OnExitScreen(IScreen* screen);
    void OnExitScreenComplete(IScreen* screen);
    void OnScreenLayoutChanged(IScreen* screen, bool hasContentChanged = false,
                               const std::vector<IElement*>* newElements = nullptr);
    /// Keeps the focus when it is still active and targetable, else initFocus when it is, else the first
    /// targetable active element, else none.
    void EnsureValidFocusElement(IElement* initFocus = nullptr);
    /// Once a frame: when there is no valid focus (the controls of a shown screen may have been off the
    /// screen or hidden when it completed its show), looks again with fresh rectangles, preferring the
    /// initial focus of the screen shown last.
    void CheckFocus();
    /// Refreshes the rectangles of the active elements (controls may move after their screen has shown).
    void RefreshRects();
    /// Forgets an element that is about to be freed (no focus callback reaches it afterwards).
    void RemoveElement(IElement* element);
    /// Forgets a screen and its elements at once (a screen destroyed without exiting).
    void RemoveScreen(IScreen* screen);

    IElement* _pFocusElement() const { return _focusElem; }
    void _pFocusElement(IElement* element);
    int _pActiveScreenCount() const { return static_cast<int>(_activeScreens.size()); }
    const std::vector<IElement*>& _pActiveElements() const { return _activeElements; }
    const std::optional<int>& _pBlockingScreenDepth() const { return _blockingScreenDepth; }
    const std::optional<int>& _pBlockingElementDepth() const { return _blockingElementDepth; }
    bool IsTargetable(const IElement* element) const;
    Orvel::Event<IElement*, IElement*>& _pOnFocusElementChanged() { return _onFocusElementChanged; }
    std::string _pLogTag() const { return "[DpadUI:" + _instanceId + "] "; }

    /// The element the direction leads to from `from`, or none.
    IElement* GetBestLinkedElement(IElement* from, glm::vec2 dir, float closeAngleMax,
                                   float allowAngleMax) const;
    /// The unit direction from one rectangle to the other (through their gap, or between their centres
    /// when they overlap on both axes; zero when the centres coincide) and the gap's length.
    static glm::vec2 GetLinkVector(const Rect& fromRect, const Rect& toRect, float& dist);

private:
    void RefreshBlockingDepth();
    void ActivateElement(IElement* element);
    bool IsActive(const IElement* element) const;

    std::string _instanceId;
    std::vector<IScreen*> _activeScreens;
    std::vector<IElement*> _activeElements;
    // Screens whose show has completed and whose exit has not begun.
    std::vector<IScreen*> _shownScreens;
    IElement* _focusElem = nullptr;
    std::optional<int> _blockingScreenDepth;
    std::optional<int> _blockingElementDepth;
    Orvel::Event<IElement*, IElement*> _onFocusElementChanged;
};
} // namespace KorvaEngine
