#pragma once
// Offline stand-in for the install-attribution plug-in. The plug-in answers by calling methods, by name,
// of a scene object whose name the caller gives; here those calls come out of OnCallback as (object
// name, method name, argument). Offline there is no attribution data: Start answers at once with the
// conversion-data error callback. Main thread.

#include "engine/core/Event.h"

#include <string>

namespace Orvel
{

class AttributionService
{
public:
    /// The callback method that reports that no conversion data could be obtained.
    static constexpr const char* CONVERSION_DATA_ERROR_METHOD = "didReceiveConversionDataWithError";
    /// Its argument.
    static constexpr const char* OFFLINE_ERROR = "Attribution is not available offline";

    static AttributionService& Instance();

    /// Takes the configuration (keys are not used) and the name of the callback object; says once that
    /// it runs offline.
    void Init(const std::string& devKey, const std::string& appId, const std::string& callbackObjectName);
    bool IsInitialized() const { return _initialized; }
    /// Starts tracking: raises the conversion-data error callback. False (one warning line) before Init.
    bool Start();

    /// Raised for each plug-in callback: (callback object name, method name, argument text).
    Event<const std::string&, const std::string&, const std::string&>& OnCallback() { return _onCallback; }

private:
    Event<const std::string&, const std::string&, const std::string&> _onCallback;
    std::string _callbackObjectName;
    bool _initialized = false;
};

} // namespace Orvel
