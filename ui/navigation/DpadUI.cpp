/*
 * Keeps one focused element among those contributed by the screens on display and moves it by
 * direction. Screen events add or remove elements, work out again what is blocked, and then settle
 * the focus through EnsureValidFocusElement; every change of focus ends in _pFocusElement, which
 * notifies both sides. Directional moves compare the gaps between rectangles, so the rectangles
 * are refreshed before the search. The lists hold raw pointers and own nothing: elements and
 * screens have to be removed here while they are still alive.
 */
#include "ui/navigation/DpadUI.h"

#include "engine/core/Log.h"
#include "engine/window/Screen.h"

#include <algorithm>
#include <cmath>

namespace KorvaEngine
{
namespace
{
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Shorter directions than this say nothing about where to go.
constexpr float kMinDirectionLength = 1e-4f;
} // namespace

DpadUI::DpadUI(std::string instanceId) : _instanceId(std::move(instanceId)) {}

void DpadUI::ChangeFocus(const glm::vec2& dir)
{
    if (!_focusElem)
    {
        Orvel::LogWarning(_pLogTag() + "Cannot change focus because no current focus");
        return;
    }
    RefreshRects();
    // When no element lies within the allowed angle the focus stays where it is.
    if (IElement* best = GetBestLinkedElement(_focusElem, dir, CLOSE_ANGLE_MAX_DEFAULT * kDegreesToRadians,
                                              ALLOW_ANGLE_MAX_DEFAULT * kDegreesToRadians))
        _pFocusElement(best);
}

// Each axis contributes only the empty space between the rectangles, so an overlap on one axis
// points the result exactly along the other, however far the centres are offset. From x 0..10, y
// 0..10 to x 13..20, y 14..20 the gap is (3, 4), dist is 5 and the result is (0.6, 0.8).
glm::vec2 DpadUI::GetLinkVector(const Rect& from, const Rect& to, float& dist)
{
    glm::vec2 gap(0.0f);
    if (from.xMax() < to.xMin())
        gap.x = to.xMin() - from.xMax();
    else if (to.xMax() < from.xMin())
        gap.x = to.xMax() - from.xMin();
    if (from.yMax() < to.yMin())
        gap.y = to.yMin() - from.yMax();
    else if (to.yMax() < from.yMin())
        gap.y = to.yMax() - from.yMin();
    dist = glm::length(gap);
    if (dist != 0.0f)
        return gap / dist;
    // Touching or overlapping rectangles leave no gap to normalise, so the centres give the
    // direction while dist stays 0.
    const glm::vec2 between = (to.min() + to.max() - from.min() - from.max()) * 0.5f;
    const float length = glm::length(between);
    return length > 0.0f ? between / length : glm::vec2(0.0f);
}

// Sorts candidates into two cones around dir. One inside closeAngleMax beats one outside it at any
// distance; within the same cone the smaller gap wins, and a tie keeps the element activated
// earlier. Angles are in radians. With the defaults of 10 and 60 degrees the cosines are about
// 0.985 and 0.5, so pressing up towards a link of (0.6, 0.8) gives dot 0.8: allowed, but not
// close.
DpadUI::IElement* DpadUI::GetBestLinkedElement(IElement* from, glm::vec2 dir, float closeAngleMax,
                                               float allowAngleMax) const
{
    const float length = glm::length(dir);
    // The negated comparison also turns away a NaN length, which a plain "less than" test would
    // let through.
    if (!from || !(length > kMinDirectionLength))
        return nullptr;
    dir /= length;
    const float cosClose = std::cos(closeAngleMax);
    const float cosAllow = std::cos(allowAngleMax);
    IElement* best = nullptr;
    bool bestIsClose = false;
    float bestDist = 0.0f;
    const Rect fromRect = from->_pRect();
    for (IElement* element : _activeElements)
    {
        if (element == from || !IsTargetable(element))
            continue;
        float dist = 0.0f;
        const glm::vec2 v = GetLinkVector(fromRect, element->_pRect(), dist);
        // A zero link vector (coincident centres) gives dot 0 and never qualifies.
        const float dot = glm::dot(v, dir);
        // Once a close candidate is held, those outside the close cone drop out here, so the
        // distance test below never lets a nearer but more slanted element replace it.
        if (dot < cosAllow || (dot < cosClose && bestIsClose))
            continue;
        const bool isClose = dot >= cosClose;
        if (!best || (isClose && !bestIsClose) || dist < bestDist)
        {
            best = element;
            bestIsClose = isClose;
            bestDist = dist;
        }
    }
    return best;
}

// Finds the frontmost blocking depth and, when that block is only partial, the element depth that
// goes with it. A fully blocking screen of depth 2 and a partly blocking one of depth 5 with
// element depth 0 give 5 and 0, in whichever order they are listed.
void DpadUI::RefreshBlockingDepth()
{
    _blockingScreenDepth.reset();
    _blockingElementDepth.reset();
    for (IScreen* screen : _activeScreens)
    {
        if (!screen)
        {
            Orvel::LogError(_pLogTag() + "Expected screen to have IScreen");
            continue;
        }
        const int depth = screen->_pDepth();
        if (screen->_pIsBlocking())
        {
            if (!_blockingScreenDepth || depth > *_blockingScreenDepth)
            {
                _blockingScreenDepth = depth;
                // An element depth found so far belongs to a screen further back and must not
                // restrict the elements of this one.
                _blockingElementDepth.reset();
            }
            continue;
        }
        if (_blockingScreenDepth && depth < *_blockingScreenDepth)
            continue;
        int elementDepth = -1;
        if (!screen->GetBlockingElementDepth(elementDepth))
            continue;
        // At equal screen depth the higher element depth wins; a screen further in front replaces
        // both values, even if its element depth is lower.
        if (_blockingScreenDepth && _blockingElementDepth && depth <= *_blockingScreenDepth &&
            elementDepth <= *_blockingElementDepth)
            continue;
        _blockingScreenDepth = depth;
        _blockingElementDepth = elementDepth;
    }
}

bool DpadUI::IsTargetable(const IElement* element) const
{
    if (!element || !element->_pIsVisible())
        return false;
    IScreen* screen = element->_pScreen();
    if (!screen)
        return false;
    const int depth = screen->_pDepth();
    if (_blockingScreenDepth)
    {
        // The comparisons are strict, so the blocking screen's own elements stay reachable, as do
        // those exactly at the blocking element depth.
        if (depth < *_blockingScreenDepth)
            return false;
        if (depth == *_blockingScreenDepth && _blockingElementDepth &&
            element->_pDepth() < *_blockingElementDepth)
            return false;
    }
    const Rect r = element->_pRect();
    const float width = static_cast<float>(Orvel::Screen::Width());
    const float height = static_cast<float>(Orvel::Screen::Height());
    // Only an element wholly outside fails. With a width of 1920, an xMin of 1920 still passes and
    // 1921 does not.
    if (!screen->_pIsScrollingHorizontal() && (r.xMax() < 0.0f || r.xMin() > width))
        return false;
    if (!screen->_pIsScrollingVertical() && (r.yMax() < 0.0f || r.yMin() > height))
        return false;
    return true;
}

bool DpadUI::IsActive(const IElement* element) const
{
    return element &&
           std::find(_activeElements.begin(), _activeElements.end(), element) != _activeElements.end();
}

void DpadUI::EnsureValidFocusElement(IElement* initFocus)
{
    // IsActive only compares pointers, so it comes before IsTargetable, which calls into the
    // element.
    if (IsActive(_focusElem) && IsTargetable(_focusElem))
        return;
    if (IsActive(initFocus) && IsTargetable(initFocus))
    {
        _pFocusElement(initFocus);
        return;
    }
    for (IElement* element : _activeElements)
        if (IsTargetable(element))
        {
            _pFocusElement(element);
            return;
        }
    _pFocusElement(nullptr);
}

void DpadUI::_pFocusElement(IElement* element)
{
    if (element == _focusElem)
        return;
    IElement* old = _focusElem;
    // Stored before the callbacks run, so a listener that asks for the focus already gets the new
    // element; ScreenDpadNavManager::RefreshAppearance depends on this.
    _focusElem = element;
    if (old)
    {
        old->OnLostFocus();
        if (IScreen* screen = old->_pScreen())
            screen->OnElementLostFocus(old);
    }
    if (element)
    {
        element->OnGainedFocus();
        if (IScreen* screen = element->_pScreen())
            screen->OnElementGainedFocus(element);
    }
    _onFocusElementChanged.Raise(old, element);
}

void DpadUI::ActivateElement(IElement* element)
{
    if (!element)
        return;
    // The same element may be offered again by a layout change. It is listed once, but its
    // rectangle is refreshed either way.
    if (!IsActive(element))
        _activeElements.push_back(element);
    element->RefreshRect();
}

void DpadUI::OnShowScreen(IScreen* screen)
{
    if (std::find(_activeScreens.begin(), _activeScreens.end(), screen) == _activeScreens.end())
        _activeScreens.push_back(screen);
    // The screen blocks from the start of its show, while its elements join in
    // OnShowScreenComplete. In between, the focus may drop to none.
    RefreshBlockingDepth();
    EnsureValidFocusElement();
}

void DpadUI::OnShowScreenComplete(IScreen* screen)
{
    if (!screen)
        return;
    if (std::find(_shownScreens.begin(), _shownScreens.end(), screen) == _shownScreens.end())
        _shownScreens.push_back(screen);
    for (int i = 0; i < screen->_pElementCount(); ++i)
        ActivateElement(screen->GetElement(i));
    EnsureValidFocusElement(screen->_pInitialFocusElement());
}

void DpadUI::OnExitScreen(IScreen* screen)
{
    std::erase(_shownScreens, screen);
    // The elements leave now, but the screen stays in _activeScreens and goes on blocking those
    // behind it until OnExitScreenComplete.
    std::erase_if(_activeElements, [screen](IElement* e) { return e->_pScreen() == screen; });
    EnsureValidFocusElement();
}

void DpadUI::OnExitScreenComplete(IScreen* screen)
{
    std::erase(_activeScreens, screen);
    RefreshBlockingDepth();
    EnsureValidFocusElement();
}

void DpadUI::OnScreenLayoutChanged(IScreen* screen, bool hasContentChanged,
                                   const std::vector<IElement*>* newElements)
{
    if (!screen)
        return;
    // Only a screen whose show has completed contributes elements: a hidden one's controls stay out.
    const bool isShown = std::find(_shownScreens.begin(), _shownScreens.end(), screen) != _shownScreens.end();
    if (hasContentChanged && isShown)
    {
        if (newElements)
        {
            for (IElement* element : *newElements)
                ActivateElement(element);
        }
        else
        {
            // The focus is not checked between this removal and the adding below, so a focused
            // element that the screen still has keeps the focus without any callback.
            std::erase_if(_activeElements, [screen](IElement* e) { return e->_pScreen() == screen; });
            for (int i = 0; i < screen->_pElementCount(); ++i)
                ActivateElement(screen->GetElement(i));
        }
    }
    for (int i = 0; i < screen->_pElementCount(); ++i)
        if (IElement* element = screen->GetElement(i))
            element->RefreshRect();
    RefreshBlockingDepth();
    EnsureValidFocusElement();
}

void DpadUI::RefreshRects()
{
    for (IElement* element : _activeElements)
        element->RefreshRect();
}

void DpadUI::CheckFocus()
{
    if (_activeElements.empty() || (_focusElem && IsActive(_focusElem) && IsTargetable(_focusElem)))
        return;
    RefreshRects();
    EnsureValidFocusElement(_shownScreens.empty() ? nullptr : _shownScreens.back()->_pInitialFocusElement());
}

void DpadUI::RemoveElement(IElement* element)
{
    if (!element)
        return;
    // Removing it first makes IsActive false for it, which forces EnsureValidFocusElement to
    // choose another.
    std::erase(_activeElements, element);
    // The element is still alive here: it loses the focus as usual before it is freed.
    if (_focusElem == element)
        EnsureValidFocusElement();
}

void DpadUI::RemoveScreen(IScreen* screen)
{
    if (!screen)
        return;
    for (int i = 0; i < screen->_pElementCount(); ++i)
        RemoveElement(screen->GetElement(i));
    // Also drops elements that name this screen but are not returned by its GetElement, which
    // newElements makes possible.
    std::erase_if(_activeElements, [screen](IElement* e) { return e->_pScreen() == screen; });
    std::erase(_activeScreens, screen);
    std::erase(_shownScreens, screen);
    RefreshBlockingDepth();
    EnsureValidFocusElement();
}
} // namespace KorvaEngine
