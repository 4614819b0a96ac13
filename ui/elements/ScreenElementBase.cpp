/*
 * Turns hide requests from many sources into one applied visibility. Each entry point first makes
 * sure the element is initialised; the request set then resolves its open requests and calls
 * SetVisible, which applies the result by the hide method and raises the change event.
 */
#include "ui/elements/ScreenElementBase.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "ui/screens/ScreenBase.h"

ORVEL_REGISTER_TYPE(ScreenElementBase, Orvel::Behaviour)
{
    type.Field("_hideMethod", &ScreenElementBase::_hideMethod);
}

ScreenElementBase::~ScreenElementBase() = default;

void ScreenElementBase::OnCreated()
{
    CheckInitialiseElement();
}

void ScreenElementBase::CheckInitialiseElement()
{
    if (!_isInitialised)
        InitialiseElement();
}

void ScreenElementBase::InitialiseElement()
{
    // Set first: the request set below refreshes its owner, and the hooks may make requests.
    _isInitialised = true;
    _screen = gameObject().GetComponentInParent<ScreenBase>();
    _widget = gameObject().GetComponent<Orvel::Graphic>();
    _renderer = gameObject().GetComponent<Orvel::Renderer>();
    // The set starts from true, so an element with no open requests is visible.
    _isVisibleRequests = std::make_unique<KorvaEngine::BooleanStateRequests>(
        [this](bool state) { SetVisible(state); }, [this] { return _isVisible; }, true);
    OnInitialiseElement();
}

void ScreenElementBase::RequestHide(bool wantHidden, const KorvaEngine::RequestSource& context)
{
    CheckInitialiseElement();
    // The request asks for the state false, not visible, so wantHidden only decides whether it is
    // added or withdrawn.
    _isVisibleRequests->RequestState(wantHidden, context, KorvaEngine::BooleanStateRequests::DEFAULT_PRIORITY,
                                     false);
}

void ScreenElementBase::_pWantVisibleSelf(bool wantVisible)
{
    _wantVisibleSelf = wantVisible;
    RequestHide(!wantVisible, this);
}

bool ScreenElementBase::_pIsVisible() const
{
    return gameObject().ActiveInHierarchy() && _isVisible;
}

ScreenBase* ScreenElementBase::_pScreen() const
{
    // Before initialisation the cached reference is still empty, so the hierarchy is searched on
    // each call.
    if (!_isInitialised)
        return gameObject().GetComponentInParent<ScreenBase>();
    return _screen.Get();
}

void ScreenElementBase::SetVisible(bool wantVisible)
{
    // Without this return a repeated hide would cache the alpha of 0 just applied, and showing the
    // element would then restore 0.
    if (_isVisible == wantVisible)
        return;
    switch (_hideMethod)
    {
    case EHideMethod::NONE:
        break;
    case EHideMethod::ALPHA:
        if (Orvel::Graphic* widget = _widget.Get())
        {
            if (!wantVisible)
            {
                _cachedAlpha = widget->Color().a;
                widget->SetAlpha(0.0f);
            }
            else
            {
                widget->SetAlpha(_cachedAlpha);
            }
        }
        break;
    case EHideMethod::ENABLED:
        if (Orvel::Graphic* widget = _widget.Get())
            widget->SetEnabled(wantVisible);
        break;
    case EHideMethod::RENDERER:
        if (Orvel::Renderer* renderer = _renderer.Get())
            renderer->SetEnabled(wantVisible);
        break;
    case EHideMethod::ACTIVE:
        gameObject().SetActive(wantVisible);
        break;
    }
    // Stored before the event is raised, so that listeners read the new state.
    _isVisible = wantVisible;
    _onVisibleStateChanged.Raise();
}
