/*
 * Connects a screen's controls to one navigator shared by all screens. Each interactive widget is
 * wrapped in an Element owned by this component, and the ScreenBase events are passed on to the
 * navigator, which calls back through the IScreen and IElement interfaces for depth, visibility
 * and rectangles. The navigator's focus event is raised again in terms of widgets for outside
 * listeners. As the navigator keeps raw pointers, every path that frees an Element or this
 * component tells it first.
 */
#include "ui/navigation/ScreenElementLinks.h"

#include "ui/navigation/FullScreenCollider.h"
#include "ui/screens/ScreenBase.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(ScreenElementLinks, Orvel::Behaviour)
{
    type.Field("_initialFocus", &ScreenElementLinks::_initialFocus)
        .Field("_ignoreWidgets", &ScreenElementLinks::_ignoreWidgets)
        .Field("_isBlocking", &ScreenElementLinks::_isBlocking)
        .Field("_isScrollingHorizontal", &ScreenElementLinks::_isScrollingHorizontal)
        .Field("_isScrollingVertical", &ScreenElementLinks::_isScrollingVertical);
}

namespace
{
bool IsIgnored(const Orvel::GameObject& object, const std::vector<Orvel::Ref<Orvel::GameObject>>* ignore)
{
    return ignore &&
           std::any_of(ignore->begin(), ignore->end(), [&](const auto& r) { return r.Get() == &object; });
}
} // namespace

// Element

ScreenElementLinks::Element::Element(ScreenElementLinks& screen, Orvel::Graphic* widget)
    : _screen(&screen), _widget(widget)
{
    RefreshRect();
}

KorvaEngine::DpadUI::IScreen* ScreenElementLinks::Element::_pScreen() const
{
    return _screen;
}

Orvel::Graphic* ScreenElementLinks::Element::_pWidget() const
{
    return _widget.Get();
}

int ScreenElementLinks::Element::_pDepth() const
{
    const Orvel::Graphic* graphic = _widget.Get();
    // Once the widget is gone, -1 lies below every blocking depth this component reports, since
    // those start at 0.
    return graphic ? graphic->Depth() : -1;
}

bool ScreenElementLinks::Element::_pIsVisible() const
{
    // Only a control that can be used now takes focus: enabled, on an active object, not scaled away.
    const Orvel::Graphic* graphic = _widget.Get();
    if (!graphic || !graphic->IsActiveAndEnabled())
        return false;
    const Orvel::Selectable* control = graphic->gameObject().GetComponent<Orvel::Selectable>();
    if (!control || !control->IsActiveAndEnabled())
        return false;
    const glm::vec3 scale = graphic->transform().LossyScale();
    return scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
}

void ScreenElementLinks::Element::RefreshRect()
{
    // If the widget is gone the last rectangle is kept; _pIsVisible already rules the element out.
    if (const Orvel::Graphic* graphic = _widget.Get())
        _rect = GetWidgetRect(graphic);
}

// Shared navigator

KorvaEngine::DpadUI& ScreenElementLinks::_pDpadUI()
{
    // Created on first use, and its handler is attached in the same step, so the forwarding to
    // widgets is in place before any caller can move the focus.
    static KorvaEngine::DpadUI* navigator = []
    {
        // Lives for the whole run (never freed, so no screen outlives it at exit).
        auto* made = new KorvaEngine::DpadUI("ScreenElementLinks");
        made->_pOnFocusElementChanged().Add(
            [](KorvaEngine::DpadUI::IElement* oldElem, KorvaEngine::DpadUI::IElement* newElem)
            {
                auto widget = [](KorvaEngine::DpadUI::IElement* e) -> Orvel::Graphic*
                {
                    auto* element = dynamic_cast<Element*>(e);
                    // No element, or an element whose widget is gone, is passed on as null, so
                    // listeners must accept null on either side.
                    return element ? element->_pWidget() : nullptr;
                };
                _pOnFocusElementChanged().Raise(widget(oldElem), widget(newElem));
            });
        return made;
    }();
    return *navigator;
}

Orvel::Graphic* ScreenElementLinks::_pFocusElement()
{
    auto* element = dynamic_cast<Element*>(_pDpadUI()._pFocusElement());
    return element ? element->_pWidget() : nullptr;
}

Orvel::Event<Orvel::Graphic*, Orvel::Graphic*>& ScreenElementLinks::_pOnFocusElementChanged()
{
    static auto* event = new Orvel::Event<Orvel::Graphic*, Orvel::Graphic*>();
    return *event;
}

bool ScreenElementLinks::IsWidgetInteractive(const Orvel::Graphic* graphic,
                                             const std::vector<Orvel::Ref<Orvel::GameObject>>* ignore)
{
    return graphic && !IsIgnored(graphic->gameObject(), ignore) &&
           graphic->gameObject().GetComponent<Orvel::Selectable>() != nullptr;
}

// Takes the smallest and largest coordinates over all four corners, so a rotated or mirrored
// widget still gets an upright box with min below max. Corners (40, 5), (40, 25), (10, 25) and
// (10, 5) give x 10..40, y 5..25.
KorvaEngine::Rect ScreenElementLinks::GetWidgetRect(const Orvel::Graphic* graphic)
{
    Orvel::UIRect* rect = graphic ? graphic->Rect() : nullptr;
    if (!rect)
        return {};
    // On a screen-overlay root, world units are pixels from the bottom-left corner.
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners)
    {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return KorvaEngine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Screen

void ScreenElementLinks::OnCreated()
{
    // The elements are gathered before the events are connected, so the first show already finds
    // them.
    RefreshElements();
    std::vector<FullScreenCollider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    _fullScreenColliders.clear();
    for (FullScreenCollider* collider : colliders)
    {
        collider->Initialise();
        _fullScreenColliders.emplace_back(collider);
    }
    ScreenBase* screen = gameObject().GetComponent<ScreenBase>();
    if (!screen)
    {
        Orvel::Log(std::string(LOG_TAG) + "Requires ScreenBase component also!");
        return;
    }
    _screenBase = screen;
    Subscribe();
}

void ScreenElementLinks::Subscribe()
{
    ScreenBase* screen = _screenBase.Get();
    // A non-zero show id means the handlers are attached; attaching them again would run each one
    // twice and lose the first ids.
    if (!screen || _onShowId)
        return;
    _onShowId = screen->_pOnShowScreen().Add([this] { _pDpadUI().OnShowScreen(this); });
    _onShowCompleteId = screen->_pOnShowComplete().Add([this] { _pDpadUI().OnShowScreenComplete(this); });
    _onExitId = screen->_pOnExitScreen().Add([this] { _pDpadUI().OnExitScreen(this); });
    _onExitCompleteId = screen->_pOnExitComplete().Add([this] { _pDpadUI().OnExitScreenComplete(this); });
    _onLayoutId = screen->_pOnLayoutChanged().Add(
        [this](bool hasContentChanged)
        {
            // The element list is rebuilt first, because the null passed below makes the navigator
            // read the elements again through GetElement.
            if (hasContentChanged)
                RefreshElements();
            _pDpadUI().OnScreenLayoutChanged(this, hasContentChanged, nullptr);
        });
}

void ScreenElementLinks::Unsubscribe()
{
    if (ScreenBase* screen = _screenBase.Get())
    {
        screen->_pOnShowScreen().Remove(_onShowId);
        screen->_pOnShowComplete().Remove(_onShowCompleteId);
        screen->_pOnExitScreen().Remove(_onExitId);
        screen->_pOnExitComplete().Remove(_onExitCompleteId);
        screen->_pOnLayoutChanged().Remove(_onLayoutId);
    }
    // Cleared even when the screen is already gone, so that Subscribe can attach again.
    _onShowId = _onShowCompleteId = _onExitId = _onExitCompleteId = _onLayoutId = 0;
}

void ScreenElementLinks::LeaveNavigator()
{
    _pDpadUI().RemoveScreen(this);
}

void ScreenElementLinks::OnDisabled()
{
    // A screen object switched off without exiting would leave its controls in the focus set.
    LeaveNavigator();
}

void ScreenElementLinks::OnDestroyed()
{
    // Handlers capture this and must be gone before the object is; otherwise a later screen event
    // could put it back into the navigator.
    Unsubscribe();
    LeaveNavigator();
}

// Matches the widgets found now against the existing elements. All are marked as orphans, those
// found again are unmarked, and the rest are removed. Reusing an Element keeps its address, so the
// navigator's pointers and the current focus survive a refresh. With widgets A and B known and B
// and C found, B keeps its Element, C gets a new one and A is dropped.
void ScreenElementLinks::RefreshElements()
{
    for (auto& element : _elements)
        element->_pIsOrphan = true;
    _graphicsScratch.clear();
    gameObject().GetComponentsInChildren(_graphicsScratch, true);
    for (Orvel::Graphic* graphic : _graphicsScratch)
    {
        if (!IsWidgetInteractive(graphic, &_ignoreWidgets))
            continue;
        // A destroyed widget reads as null and cannot match, since null graphics were skipped
        // above, so its element stays an orphan.
        auto found = std::find_if(_elements.begin(), _elements.end(),
                                  [&](const auto& e) { return e->_pWidget() == graphic; });
        if (found != _elements.end())
            (*found)->_pIsOrphan = false;
        else
            _elements.push_back(std::make_unique<Element>(*this, graphic));
    }
    // The navigator lets go of an element before it is freed.
    for (auto& element : _elements)
        if (element->_pIsOrphan)
            _pDpadUI().RemoveElement(element.get());
    std::erase_if(_elements, [](const auto& e) { return e->_pIsOrphan; });
}

void ScreenElementLinks::IgnoreWidget(Orvel::Graphic* graphic)
{
    if (!graphic)
        return;
    Orvel::GameObject* object = &graphic->gameObject();
    // Remembered even if the widget has no element yet, so that a later RefreshElements does not
    // pick it up.
    if (!IsIgnored(*object, &_ignoreWidgets))
        _ignoreWidgets.emplace_back(object);
    auto found = std::find_if(_elements.begin(), _elements.end(),
                              [&](const auto& e) { return e->_pWidget() == graphic; });
    if (found == _elements.end())
        return;
    // Has to come before the erase, which frees the element: the navigator may still call its
    // lost-focus callback here.
    _pDpadUI().RemoveElement(found->get());
    _elements.erase(found);
}

void ScreenElementLinks::SetInitialFocus(Orvel::GameObject* object)
{
    _initialFocus = object;
}

KorvaEngine::DpadUI::IElement* ScreenElementLinks::GetElement(int i)
{
    return i >= 0 && i < _pElementCount() ? _elements[i].get() : nullptr;
}

KorvaEngine::DpadUI::IElement* ScreenElementLinks::_pInitialFocusElement()
{
    Orvel::GameObject* initial = _initialFocus.Get();
    if (!initial)
        return nullptr;
    // The initial focus is stored as an object, so it is matched by the widget's object. An object
    // without an interactive widget gives null, and the navigator then falls back to its first
    // targetable element.
    for (auto& element : _elements)
        if (Orvel::Graphic* widget = element->_pWidget(); widget && &widget->gameObject() == initial)
            return element.get();
    return nullptr;
}

int ScreenElementLinks::_pDepth() const
{
    const ScreenBase* screen = _screenBase.Get();
    return screen ? screen->_pDepth() : 0;
}

// Takes the highest depth among the active colliders, starting from -1 for "none". An active
// collider reports depth 0, so one is enough to return true with 0, and elements of this screen at
// depth 0 or above stay targetable.
bool ScreenElementLinks::GetBlockingElementDepth(int& blockingElementDepth)
{
    blockingElementDepth = -1;
    for (const auto& ref : _fullScreenColliders)
        if (const FullScreenCollider* collider = ref.Get(); collider && collider->_pIsActive())
            blockingElementDepth = std::max(blockingElementDepth, collider->_pDepth());
    return blockingElementDepth >= 0;
}
