#pragma once
// The connectivity check. This build has none: it is always ready, always reports offline, and answers
// every check at once with false. Kept across scene loads.

#include "engine/reflect/TypeRegistry.h"

#include <functional>

class InternetCheckFacade : public Orvel::Behaviour
{
    ORVEL_REFLECT(InternetCheckFacade)

public:
    static constexpr const char* LOG_TAG = "[InternetCheckFacade] ";

    bool _pIsReadyForInternetChecks() const { return true; }
    bool _pIsOnline() const { return false; }
    /// Calls the callback at once with false.
    void RequestInternetCheck(const std::function<void(bool isOnline)>& resultCallback);
    void DoRecheckInternetFromFlow() {}

    // Hooks, called by the engine only.
    void OnCreated() override;
};
