/*
 * Turns a back key press into a screen action and keeps the list of on-screen back buttons it may
 * press. OnCreated gathers tagged buttons from the screens already present and subscribes for
 * those that register later. Each frame, unless the key is blocked, a press goes to
 * HandleBackButton, which passes one handled flag through the static event and then the active
 * screens. Only if the flag is still false does it press the button that ChooseBackButton picks.
 */
#include "ui/navigation/BackButtonHandler.h"

#include "ui/navigation/ScreenElementLinks.h"
#include "ui/navigation/SimulateButtonPress.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFacade.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/window/Screen.h"

#include <algorithm>
#include <string>

ORVEL_REGISTER_TYPE(BackButtonHandler, Orvel::Behaviour)
{
    type.Field("_hideBackButtonsOnPlatforms", &BackButtonHandler::_hideBackButtonsOnPlatforms);
}

Orvel::Event<bool&>& BackButtonHandler::_pOnDeviceBackButtonPressed()
{
    // Created on first use and never freed, so it is still valid for subscribers that remove
    // themselves while the program shuts down.
    static auto* event = new Orvel::Event<bool&>();
    return *event;
}

void BackButtonHandler::OnCreated()
{
    // The request object reads and writes _isBackButtonDisabled through these two callbacks; they
    // capture this, so they must not be called after the handler is gone.
    _backButtonDisableRequests = std::make_unique<KorvaEngine::BooleanStateRequests>(
        [this](bool state) { _isBackButtonDisabled = state; }, [this] { return _isBackButtonDisabled; },
        false);
    _onRegisterScreenId = ScreenFacade::_pOnRegisterScreen().Add(
        [this](ScreenBase* screen)
        {
            if (screen)
                AddBackButtonsOf(*screen);
        });
    // Screens registered before this handler existed are walked now.
    if (ScreenFacade* facade = gameObject().scene().FindFirstActive<ScreenFacade>())
        for (const auto& ref : facade->_pScreens())
            if (ScreenBase* screen = ref.Get())
                AddBackButtonsOf(*screen);
}

void BackButtonHandler::OnDestroyed()
{
    // The event is reached statically and its callback captures this, so it has to be removed
    // before the handler goes away. An id of 0 means there is no subscription.
    if (_onRegisterScreenId)
        ScreenFacade::_pOnRegisterScreen().Remove(_onRegisterScreenId);
    _onRegisterScreenId = 0;
}

void BackButtonHandler::BlockBackButton(bool wantBlocked, const Orvel::Object* source)
{
    // The name is used for the log line only; the request itself is keyed by the source.
    BlockBackButton(wantBlocked, source, source ? source->Name() : std::string("None"));
}

void BackButtonHandler::BlockBackButton(bool wantBlocked,
                                        const KorvaEngine::BooleanStateRequests::Context* source)
{
    BlockBackButton(wantBlocked, source, source ? source->ToString() : std::string("None"));
}

void BackButtonHandler::BlockBackButton(bool wantBlocked, const KorvaEngine::RequestSource& source,
                                        const std::string& sourceText)
{
    // The request object is made in OnCreated; a call before that is dropped, not remembered.
    if (!_backButtonDisableRequests)
        return;
    Orvel::Log(std::string("[ScreenFacade] BlockBackButton: ") + (wantBlocked ? "True" : "False") + ", " +
               sourceText);
    _backButtonDisableRequests->RequestState(wantBlocked, source,
                                             KorvaEngine::BooleanStateRequests::DEFAULT_PRIORITY, true);
}

void BackButtonHandler::AddBackButtonsOf(ScreenBase& screen)
{
    Walk(screen.gameObject(), screen);
}

// Searches depth first and stops at a tagged object, so buttons nested below one are not
// collected. A tagged object without a Button also ends its branch.
void BackButtonHandler::Walk(Orvel::GameObject& object, ScreenBase& screen)
{
    const bool isReal = object.CompareTag("BackButton");
    if (isReal || object.CompareTag("PseudoBackButton"))
    {
        Orvel::Button* button = object.GetComponent<Orvel::Button>();
        if (!button)
            return;
        // A screen may be walked more than once, so a button already listed is not added again.
        if (std::none_of(_backButtons.begin(), _backButtons.end(),
                         [&](const auto& b) { return b.Get() == button; }))
            _backButtons.emplace_back(button);
        const bool hide = std::find(_hideBackButtonsOnPlatforms.begin(), _hideBackButtonsOnPlatforms.end(),
                                    TargetPlatform::CURRENT) != _hideBackButtonsOnPlatforms.end();
        // Objects tagged "PseudoBackButton" are listed like the others but keep their images on
        // these platforms.
        if (hide && isReal)
        {
            // The button stays usable through the back key, unseen and out of the focus set.
            if (ScreenElementLinks* links = screen.gameObject().GetComponent<ScreenElementLinks>())
                if (Orvel::Graphic* graphic = object.GetComponent<Orvel::Graphic>())
                    links->IgnoreWidget(graphic);
            HideImages(object);
        }
        return;
    }
    for (Orvel::Transform* child : object.transform().Children())
        Walk(child->gameObject(), screen);
}

void BackButtonHandler::HideImages(Orvel::GameObject& object)
{
    std::vector<Orvel::Image*> images;
    object.GetComponentsInChildren(images, true);
    for (Orvel::Image* image : images)
    {
        image->SetTexture("");
        // Only the look is removed: the image stays enabled, so ChooseBackButton can still accept
        // the button by its graphic.
        image->SetColor(glm::vec4(0.0f));
    }
}

void BackButtonHandler::OnFrameStep()
{
    // The block is checked here only; a direct call to HandleBackButton goes through even while
    // the key is blocked.
    if (!_isBackButtonDisabled && Orvel::Input::BackPressed())
        HandleBackButton();
}

void BackButtonHandler::HandleBackButton()
{
    bool isHandled = false;
    _pOnDeviceBackButtonPressed().Raise(isHandled);
    if (ScreenFacade* facade = gameObject().scene().FindFirstActive<ScreenFacade>())
    {
        // Every active screen is asked, also after one has handled it; the list is taken first because a
        // screen may end its flow while it is asked.
        _screensScratch.clear();
        facade->ForEachActiveScreen([this](ScreenBase& screen) { _screensScratch.emplace_back(&screen); });
        for (const auto& ref : _screensScratch)
            if (ScreenBase* screen = ref.Get())
                screen->OnDeviceBackButtonPressed(isHandled);
        _screensScratch.clear();
    }
    if (isHandled)
        return;
    if (Orvel::Button* button = ChooseBackButton())
        KorvaEngine::SimulateButtonPress::SimulateButtonPressAttempt(*button);
}

Orvel::Button* BackButtonHandler::ChooseBackButton() const
{
    Orvel::Button* chosen = nullptr;
    const float width = static_cast<float>(Orvel::Screen::Width());
    const float height = static_cast<float>(Orvel::Screen::Height());
    for (const auto& ref : _backButtons)
    {
        Orvel::Button* button = ref.Get();
        // Entries are never taken out of the list, so a button that no longer exists is skipped
        // here.
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable())
            continue;
        const glm::vec3 scale = button->transform().LossyScale();
        // A button scaled to zero on one axis can still be active and interactable, yet it shows
        // nothing.
        if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
            continue;
        Orvel::Graphic* graphic = button->TargetGraphic();
        // A button without a target graphic is judged by the graphic on its own object.
        if (!graphic)
            graphic = button->gameObject().GetComponent<Orvel::Graphic>();
        if (!graphic || !graphic->IsActiveAndEnabled())
            continue;
        const KorvaEngine::Rect r = ScreenElementLinks::GetWidgetRect(graphic);
        // Drops rectangles wholly outside the screen; touching the edge still counts. With a width
        // of 1920, an xMin of 1920 passes and 1921 does not.
        if (r.xMax() < 0.0f || r.yMax() < 0.0f || r.xMin() > width || r.yMin() > height)
            continue;
        if (chosen)
            Orvel::LogWarning(std::string(LOG_TAG) + "Multiple back buttons active!");
        // The loop goes on after a match, so the button listed last wins: with three eligible
        // ones, the third is returned after two warnings.
        chosen = button;
    }
    return chosen;
}
