#pragma once
// One analytics back-end: a component standing for one outside analytics service. The analytics facade
// initialises it during start-up, hands it global data the way it asks for, and forwards custom events.

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace KorvaEngine::Analytics
{
/// Event data and global data: a JSON object of text keys to values of any kind (null: removed).
using AnalyticsData = nlohmann::json;

enum class EGlobalDataHandling : int
{
    NONE = 0,    // keeps none: each event carries the event's data merged with the global data
    SET_ONE = 1, // given every key at initialisation and each changed key afterwards
    SET_ALL = 2, // given the whole map at initialisation and again just before every event
};

class IAnalyticsSystem
{
public:
    using DOnComplete = std::function<void()>;

    virtual ~IAnalyticsSystem() = default;

    virtual EGlobalDataHandling _pGlobalDataHandling() const = 0;
    /// Starts the back-end. True: it has taken onComplete and will call it when ready (now or later);
    /// false: there is nothing to wait for and it will not call it.
    virtual bool Initialise(DOnComplete onComplete) = 0;
    /// Sets one global key; a null value means the key was removed.
    virtual void SetGlobalData(const std::string& key, const AnalyticsData& value) = 0;
    virtual void SetAllGlobalData(const AnalyticsData& dict) = 0;
    /// True when the back-end processed the event.
    virtual bool CustomEvent(const std::string& eventId, const AnalyticsData& eventData) = 0;

    /// The back-end's class name (names its entries in the facade's store of undelivered events).
    virtual std::string_view _pSystemName() const = 0;
    /// True for a back-end whose delivery can fail after it took the event (a write or a network send):
    /// the facade keeps such events on disk until the back-end has taken them.
    virtual bool _pCanFailToDeliver() const { return false; }
};
} // namespace KorvaEngine::Analytics
