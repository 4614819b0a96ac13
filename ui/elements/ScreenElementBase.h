#pragma once
// A screen element: a UI object whose visibility many parties may want to change at once. Each party
// (the source) adds a hide request and later withdraws it; the element resolves the open requests into
// one state and applies it by its hide method (alpha, the graphic switched off, the renderer switched
// off, or the object deactivated). Main thread only.

#include "core/events/BooleanStateRequests.h"
#include "core/events/RequestSource.h"
#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Orvel
{
class Graphic;
class Renderer;
} // namespace Orvel
class ScreenBase;

class ScreenElementBase : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScreenElementBase)

public:
    enum class EHideMethod : int
    {
        NONE = 0,
        ALPHA = 1,
        ENABLED = 2,
        RENDERER = 3,
        ACTIVE = 4,
    };

    static constexpr const char* LOG_TAG = "[ScreenElementBase] ";

    ~ScreenElementBase() override;

    /* REQUESTS */
    /// Adds (true) or withdraws (false) the request of context that the element be hidden.
    void RequestHide(bool wantHidden, const KorvaEngine::RequestSource& context);
    /// The element's own wish: false hides it with the element as the source, true withdraws that.
    void _pWantVisibleSelf(bool wantVisible);
    bool _pWantVisibleSelf() const { return _wantVisibleSelf; }

    /* STATE */
    /// The object is active in the hierarchy and the applied visibility is on.
    bool _pIsVisible() const;
    EHideMethod _pHideMethod() const { return _hideMethod; }
    void _pHideMethod(EHideMethod method) { _hideMethod = method; }
    /// The screen on this object or its nearest ancestor (found at initialisation), or null.
    ScreenBase* _pScreen() const;
    /// Raised after each change of the applied visibility.
    Orvel::Event<>& _pOnVisibleStateChanged() { return _onVisibleStateChanged; }

    // Hooks, called by the engine only.
    /// Initialises the element unless a request already did.
    void OnCreated() override;

protected:
    /// Called once by the initialisation, after the visibility requests exist.
    virtual void OnInitialiseElement() {}
    /// Initialises the element unless done.
    void CheckInitialiseElement();

private:
    void InitialiseElement();
    void SetVisible(bool wantVisible);

    // Scene editor.
    EHideMethod _hideMethod = EHideMethod::ACTIVE;

    bool _isInitialised = false;
    Orvel::Ref<ScreenBase> _screen;
    Orvel::Ref<Orvel::Graphic> _widget;
    Orvel::Ref<Orvel::Renderer> _renderer;
    std::unique_ptr<KorvaEngine::BooleanStateRequests> _isVisibleRequests;
    bool _wantVisibleSelf = true;
    bool _isVisible = true;
    float _cachedAlpha = 1.0f;
    Orvel::Event<> _onVisibleStateChanged;
};

template <> struct Orvel::EnumNames<ScreenElementBase::EHideMethod>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<ScreenElementBase::EHideMethod, const char*>> Names()
    {
        using M = ScreenElementBase::EHideMethod;
        return {{M::NONE, "NONE"},
                {M::ALPHA, "ALPHA"},
                {M::ENABLED, "ENABLED"},
                {M::RENDERER, "RENDERER"},
                {M::ACTIVE, "ACTIVE"}};
    }
};
