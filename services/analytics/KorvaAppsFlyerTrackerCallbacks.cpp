/*
 * Turns callbacks that arrive as three texts (object, method, argument) into typed events. The
 * component subscribes to the attribution service when it first becomes active, passes on the
 * calls addressed to its own object as messages, and the handler of that name logs the call and
 * raises the matching event. The events are static, so they are shared by all instances and
 * outlive them, while the subscription belongs to one instance and must end with it.
 */
#include "services/analytics/KorvaAppsFlyerTrackerCallbacks.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AttributionService.h"

namespace KorvaEngine::Analytics
{
// The service names a handler by text, so these strings are what ties a callback to its method.
// Renaming a string alone still compiles, but callbacks sent under the old name no longer find
// their handler.
ORVEL_REGISTER_TYPE(KorvaAppsFlyerTrackerCallbacks, Orvel::Behaviour)
{
    using K = KorvaAppsFlyerTrackerCallbacks;
    type.Method("didReceiveConversionData", &K::didReceiveConversionData)
        .Method("didReceiveConversionDataWithError", &K::didReceiveConversionDataWithError)
        .Method("didFinishValidateReceipt", &K::didFinishValidateReceipt)
        .Method("didFinishValidateReceiptWithError", &K::didFinishValidateReceiptWithError)
        .Method("onAppOpenAttribution", &K::onAppOpenAttribution)
        .Method("onAppOpenAttributionFailure", &K::onAppOpenAttributionFailure)
        .Method("onInAppBillingSuccess", &K::onInAppBillingSuccess)
        .Method("onInAppBillingFailure", &K::onInAppBillingFailure)
        .Method("onInviteLinkGenerated", &K::onInviteLinkGenerated);
}

// Each accessor owns a function-local static, created on first use. Listeners can therefore
// subscribe before any component exists and regardless of static initialisation order, and C++
// makes that first creation thread-safe.
#define KF_TEXT_EVENT(NAME)                                                                                  \
    KorvaAppsFlyerTrackerCallbacks::TextEvent& KorvaAppsFlyerTrackerCallbacks::NAME()                        \
    {                                                                                                        \
        static TextEvent event;                                                                              \
        return event;                                                                                        \
    }
KF_TEXT_EVENT(_pOnReceiveConversionData)
KF_TEXT_EVENT(_pOnReceiveConversionDataWithError)
KF_TEXT_EVENT(_pOnFinishValidateReceipt)
KF_TEXT_EVENT(_pOnFinishValidateReceiptWithError)
KF_TEXT_EVENT(_pOnAppOpenAttribution)
KF_TEXT_EVENT(_pOnAppOpenAttributionFailure)
KF_TEXT_EVENT(_pOnInAppBillingFailure)
KF_TEXT_EVENT(_pOnInviteLinkGenerated)
#undef KF_TEXT_EVENT

Orvel::Event<>& KorvaAppsFlyerTrackerCallbacks::_pOnInAppBillingSuccess()
{
    // Written out because this event has no payload, so its type differs from the one the macro
    // produces.
    static Orvel::Event<> event;
    return event;
}

namespace
{
// Listeners receive the full payload, the log only its description. Logging comes first, so a
// trace remains even when a listener throws.
void ReportCallback(const char* prefix, const char* name, const std::string& payload,
                    KorvaAppsFlyerTrackerCallbacks::TextEvent& event)
{
    Orvel::Log(prefix + KorvaAppsFlyerTrackerCallbacks::Describe(name, payload));
    if (event.Count() > 0)
        event.Raise(payload);
}
} // namespace

// For the name "error" and the payload "timeout" this gives "<error, 7 characters>". The count is
// size(), which is bytes, so UTF-8 text with accented letters counts higher than it looks.
std::string KorvaAppsFlyerTrackerCallbacks::Describe(const char* name, const std::string& payload)
{
    return std::string("<") + name + ", " + std::to_string(payload.size()) + " characters>";
}

void KorvaAppsFlyerTrackerCallbacks::didReceiveConversionData(const std::string& conversionData)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got conversion data = ", "conversionData", conversionData,
                   _pOnReceiveConversionData());
}

void KorvaAppsFlyerTrackerCallbacks::didReceiveConversionDataWithError(const std::string& error)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got conversion data error = ", "error", error,
                   _pOnReceiveConversionDataWithError());
}

void KorvaAppsFlyerTrackerCallbacks::didFinishValidateReceipt(const std::string& validateResult)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got didFinishValidateReceipt  = ", "validateResult",
                   validateResult, _pOnFinishValidateReceipt());
}

void KorvaAppsFlyerTrackerCallbacks::didFinishValidateReceiptWithError(const std::string& error)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got idFinishValidateReceiptWithError error = ", "error",
                   error, _pOnFinishValidateReceiptWithError());
}

void KorvaAppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& validateResult)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got onAppOpenAttribution  = ", "validateResult",
                   validateResult, _pOnAppOpenAttribution());
}

void KorvaAppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = ", "error", error,
                   _pOnAppOpenAttributionFailure());
}

void KorvaAppsFlyerTrackerCallbacks::onInAppBillingSuccess()
{
    // There is no payload to describe here, so the handler does by hand what ReportCallback does
    // for the others: log first, then raise if anyone listens.
    Orvel::Log("AppsFlyerTrackerCallbacks:: got onInAppBillingSuccess succcess");
    if (_pOnInAppBillingSuccess().Count() > 0)
        _pOnInAppBillingSuccess().Raise();
}

void KorvaAppsFlyerTrackerCallbacks::onInAppBillingFailure(const std::string& error)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: got onInAppBillingFailure error = ", "error", error,
                   _pOnInAppBillingFailure());
}

void KorvaAppsFlyerTrackerCallbacks::onInviteLinkGenerated(const std::string& link)
{
    ReportCallback("AppsFlyerTrackerCallbacks:: generated userInviteLink ", "link", link,
                   _pOnInviteLinkGenerated());
}

void KorvaAppsFlyerTrackerCallbacks::OnFirstActive()
{
    Orvel::Log("AppsFlyerTrackerCallbacks on Start");
    // The lambda holds a bare this, so the subscription must not outlive the component; the id is
    // kept for OnDestroyed to remove it.
    _subscription = Orvel::AttributionService::Instance().OnCallback().Add(
        [this](const std::string& object, const std::string& method, const std::string& argument)
        {
            // The service's event is not tied to one object, so calls meant for others are dropped
            // here. The name is read at delivery, so renaming the object changes which calls it
            // accepts.
            if (object == gameObject().Name())
                gameObject().SendMessage(method, argument);
        });
}

void KorvaAppsFlyerTrackerCallbacks::OnDestroyed()
{
    // An id of 0 stands for no subscription, as when the component is destroyed without ever
    // having become active.
    if (_subscription != 0)
        Orvel::AttributionService::Instance().OnCallback().Remove(_subscription);
    // Resetting the id makes a second call harmless.
    _subscription = 0;
}
} // namespace KorvaEngine::Analytics
