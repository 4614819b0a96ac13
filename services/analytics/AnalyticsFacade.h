#pragma once
// The one place through which the game and the framework report analytics. A scene object carrying its
// back-ends (components implementing IAnalyticsSystem) on itself and its children; during start-up an
// initialisation proxy drives it: it finds and initialises its back-ends, pushes its global data into
// them, then delivers the events queued before it was ready, one per `_queuedEventSpacingSecs`, to the
// main event systems. After that each custom event goes to the main event systems at once, merged with or
// beside the global data as each back-end asks. The queue is bounded and, like events handed to back-ends
// whose delivery can fail, kept on disk until delivered. Main thread only.

#include "services/analytics/IAnalyticsSystem.h"

#include "startup/InitialisationProxy.h"

#include "engine/reflect/TypeRegistry.h"

#include "net/jobs/JobCounter.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace KorvaEngine::Analytics
{
class AnalyticsFacade : public Orvel::Behaviour, public InitialisationProxy::ITarget
{
    ORVEL_REFLECT(AnalyticsFacade)

public:
    static constexpr const char* LOG_TAG = "[AnalyticsFacade] ";
    static constexpr bool DISABLE_ANALYTICS_DEFAULT = false;
    /// Events kept while no facade is ready; beyond it the oldest is dropped (one warning per overflow).
    static constexpr std::size_t MAX_QUEUED_EVENTS = 256;

    struct QueuedCustomEventData
    {
        std::string _eventId;
        AnalyticsData _eventData;
        /// The back-end it is for (a retry from an earlier run); empty for every main event system.
        std::string _target;
        /// Its entry in the outbox; 0 when it has none.
        std::uint64_t _outboxSeq = 0;
    };

    AnalyticsFacade();
    ~AnalyticsFacade() override;

    /* INSTANCE */

    static AnalyticsFacade* _pInstance() { return _instance.Get(); }
    bool _pIsInitialized() const { return _initState == InitialisationState::FINISHED; }
    static std::size_t _pQueuedEventCount() { return Queue().size(); }

    /* EVENTS */

    /// Sends one event now to the main event systems; before initialisation has finished it is dropped
    /// with an error line (use SendOrQueueCustomEvent for events that must arrive).
    void CustomEvent(const std::string& eventId, const AnalyticsData& eventData);
    /// CustomEvent on a ready facade; otherwise a copy is queued for the next facade's start-up.
    static void SendOrQueueCustomEvent(const std::string& eventId, const AnalyticsData& eventData);
    /// Sets (non-null) or removes (null) one global key, telling the SET_ONE back-ends when it changed.
    void SetGlobalData(const std::string& key, const AnalyticsData& value);
    const AnalyticsData& _pGlobalData() const { return _globalData; }

    /* START-UP (driven by an InitialisationProxy) */

    InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    void OnStartInitialising() override;
    InitialisationState OnUpdateInitialising() override;
    /// The back-ends found at initialisation, and the ones that receive custom events.
    const std::vector<IAnalyticsSystem*>& _pActiveSystems() const { return _activeSystems; }
    const std::vector<IAnalyticsSystem*>& _pMainEventSystems() const { return _mainEventSystemsInt; }

    /// Drops every queued event (tests, and a new engine run); with keepOnDisk their copies stay in the
    /// outbox (as after a crash) for the next start-up to send.
    static void ClearQueue(bool keepOnDisk = false);

    // Hooks, called by the engine only.
    /// Becomes the instance, or destroys its object when another facade is live.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static std::deque<QueuedCustomEventData>& Queue();
    static void Enqueue(QueuedCustomEventData event);
    void Init(std::function<void()> onComplete);
    void FindActiveSystems();
    void FindMainEventSystems();
    void TakeEarlierEvents();
    /// Delivers to the main event systems (or to the named one); returns how many refused.
    int Deliver(const std::string& eventId, const AnalyticsData& eventData, const std::string& target);

    static inline Orvel::Ref<AnalyticsFacade> _instance;
    static inline bool _sReportedOverflow = false;

    // Scene editor.
    std::vector<Orvel::Ref<Orvel::GameObject>> _mainEventSystems;
    bool _disableAnalytics = DISABLE_ANALYTICS_DEFAULT;
    float _queuedEventSpacingSecs = 0.5f;

    std::vector<IAnalyticsSystem*> _mainEventSystemsInt;
    std::vector<IAnalyticsSystem*> _activeSystems;
    bool _systemsFound = false;
    AnalyticsData _globalData = AnalyticsData::object();
    InitialisationState _initState = InitialisationState::WAITING_TO_START;
    bool _isSendingQueuedEvents = false;
    float _queuedEventTimer = 0.0f;
    std::shared_ptr<JobCounter> _initJobs;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
} // namespace KorvaEngine::Analytics
