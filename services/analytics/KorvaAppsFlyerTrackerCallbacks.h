#pragma once
// Receives the attribution plug-in's callbacks (called by method name on the object named
// "AppsFlyerTrackerCallbacks", here through the attribution stand-in's callback event), logs each one and
// re-raises it as a class-wide event. Payloads (conversion data, links, receipts, errors) can carry
// personal data, so the log names the payload and gives its length only. Subscribing to the events is
// safe from any thread; callbacks arrive on the main thread.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace KorvaEngine::Analytics
{
class KorvaAppsFlyerTrackerCallbacks : public Orvel::Behaviour
{
    ORVEL_REFLECT(KorvaAppsFlyerTrackerCallbacks)

public:
    using TextEvent = Orvel::Event<const std::string&>;

    static TextEvent& _pOnReceiveConversionData();
    static TextEvent& _pOnReceiveConversionDataWithError();
    static TextEvent& _pOnFinishValidateReceipt();
    static TextEvent& _pOnFinishValidateReceiptWithError();
    static TextEvent& _pOnAppOpenAttribution();
    static TextEvent& _pOnAppOpenAttributionFailure();
    static Orvel::Event<>& _pOnInAppBillingSuccess();
    static TextEvent& _pOnInAppBillingFailure();
    static TextEvent& _pOnInviteLinkGenerated();

    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);
    void didFinishValidateReceipt(const std::string& validateResult);
    void didFinishValidateReceiptWithError(const std::string& error);
    void onAppOpenAttribution(const std::string& validateResult);
    void onAppOpenAttributionFailure(const std::string& error);
    void onInAppBillingSuccess();
    void onInAppBillingFailure(const std::string& error);
    void onInviteLinkGenerated(const std::string& link);

    /// How a payload appears in the log: its name and length, never its text.
    static std::string Describe(const char* name, const std::string& payload);

    /// Logs "AppsFlyerTrackerCallbacks on Start" and listens to the attribution stand-in's callbacks.
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    Orvel::EventId _subscription = 0;
};
} // namespace KorvaEngine::Analytics
