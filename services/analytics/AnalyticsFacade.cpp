/*
 * Carries custom events from callers to the analytics back-ends, holding them in a static queue
 * until a facade has finished start-up. Start-up runs from OnStartInitialising through Init, whose
 * completion callback puts events of earlier runs ahead of the queue; OnUpdateInitialising then
 * drains it, and only an empty queue leads to FINISHED. Queued and direct events both end in
 * Deliver, which picks the data each back-end gets. The outbox holds a disk copy beside the queue
 * entry and another for each delivery that can fail, so the order of adding and removing copies
 * matters. The shared _alive flag stops start-up callbacks that outlast the facade.
 */
#include "services/analytics/AnalyticsFacade.h"

#include "services/analytics/AnalyticsOutbox.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace KorvaEngine::Analytics
{
ORVEL_REGISTER_TYPE(AnalyticsFacade, Orvel::Behaviour)
{
    type.Field("_mainEventSystems", &AnalyticsFacade::_mainEventSystems)
        .Field("_disableAnalytics", &AnalyticsFacade::_disableAnalytics)
        .Field("_queuedEventSpacingSecs", &AnalyticsFacade::_queuedEventSpacingSecs);
}

AnalyticsFacade::AnalyticsFacade() = default;

AnalyticsFacade::~AnalyticsFacade()
{
    *_alive = false;
}

/* INSTANCE */

void AnalyticsFacade::OnCreated()
{
    // A second facade leaves _instance on the first one and only asks for its own object to be
    // destroyed.
    if (AnalyticsFacade* live = _instance.Get(); live && live != this)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Instance already exists");
        scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void AnalyticsFacade::OnDestroyed()
{
    *_alive = false;
    // A rejected duplicate passes through here too and must not clear the live facade's entry.
    if (_instance.Get() == this)
        _instance.Reset();
}

/* QUEUE */

std::deque<AnalyticsFacade::QueuedCustomEventData>& AnalyticsFacade::Queue()
{
    // Static, so events can be queued before any facade exists and outlive the one that was there.
    static std::deque<QueuedCustomEventData> queue;
    return queue;
}

void AnalyticsFacade::ClearQueue(bool keepOnDisk)
{
    for (const QueuedCustomEventData& event : Queue())
        if (event._outboxSeq != 0 && !keepOnDisk)
            AnalyticsOutbox::Shared().Remove(event._outboxSeq);
    Queue().clear();
    _sReportedOverflow = false;
}

// Takes any event, full queue or not: at the limit the oldest gives way to the new one, so the
// queue does not grow.
void AnalyticsFacade::Enqueue(QueuedCustomEventData event)
{
    auto& queue = Queue();
    if (queue.size() >= MAX_QUEUED_EVENTS)
    {
        if (!_sReportedOverflow)
            Orvel::LogWarning(std::string(LOG_TAG) + "More than " + std::to_string(MAX_QUEUED_EVENTS) +
                              " events wait for start-up; the oldest are dropped");
        _sReportedOverflow = true;
        // The disk copy goes with the dropped event, or a later run would send it after all.
        if (queue.front()._outboxSeq != 0)
            AnalyticsOutbox::Shared().Remove(queue.front()._outboxSeq);
        queue.pop_front();
    }
    queue.push_back(std::move(event));
}

void AnalyticsFacade::SendOrQueueCustomEvent(const std::string& eventId, const AnalyticsData& eventData)
{
    if (AnalyticsFacade* facade = _pInstance(); facade && facade->_pIsInitialized())
    {
        facade->CustomEvent(eventId, eventData);
        return;
    }
    // The empty target means every main event system. Null data is stored as an empty object, and
    // the sequence stays 0 until the outbox gives one.
    QueuedCustomEventData event{eventId, eventData.is_null() ? AnalyticsData::object() : eventData, {}, 0};
    event._outboxSeq = AnalyticsOutbox::Shared().Add({}, event._eventId, event._eventData);
    Enqueue(std::move(event));
}

/* START-UP */

void AnalyticsFacade::OnStartInitialising()
{
    // Both states are set before Init, because with analytics disabled Init calls back at once and
    // a later assignment would overwrite FINISHED.
    _isSendingQueuedEvents = false;
    _initState = InitialisationState::INITIALISING;
    Init(
        [this, alive = std::weak_ptr<bool>(_alive)]()
        {
            if (alive.expired() || !*alive.lock())
                return;
            // Must come before the empty test, since it may fill a queue that had nothing from
            // this run.
            TakeEarlierEvents();
            if (!Queue().empty())
                _isSendingQueuedEvents = true;
            else
                _initState = InitialisationState::FINISHED;
        });
}

void AnalyticsFacade::TakeEarlierEvents()
{
    // Events a crash or a dead network kept from an earlier run go first: they are the oldest.
    std::vector<AnalyticsOutbox::Entry> earlier = AnalyticsOutbox::Shared().TakeEarlier();
    // Walked backwards because each push goes to the front: earlier A, B and a queue holding C end
    // as A, B, C.
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it)
        Queue().push_front({it->eventId, it->eventData, it->target, it->seq});
}

void AnalyticsFacade::Init(std::function<void()> onComplete)
{
    // Completes without looking for back-ends, so _systemsFound keeps its value and no back-end is
    // initialised.
    if (_disableAnalytics)
    {
        onComplete();
        return;
    }
    FindActiveSystems();
    FindMainEventSystems();

    // Shared with the back-ends' callbacks, so a late callback never reaches a counter that is gone.
    _initJobs = std::make_shared<JobCounter>(std::move(onComplete));
    const std::shared_ptr<JobCounter> jobs = _initJobs;
    // A job of this function's own, ended on its last line, so that back-ends finishing at once
    // cannot complete start-up before the rest are started and have the global data.
    jobs->BeginJob();
    for (IAnalyticsSystem* system : _activeSystems)
    {
        jobs->BeginJob();
        // Each back-end's callback ends its own job once, however often it is called.
        auto called = std::make_shared<bool>(false);
        const bool waits = system->Initialise(
            [jobs, called, alive = std::weak_ptr<bool>(_alive), name = std::string(system->_pSystemName())]()
            {
                if (alive.expired() || !*alive.lock())
                    return;
                if (*called)
                {
                    Orvel::LogWarning(std::string(LOG_TAG) + name + " reported its start-up more than once");
                    return;
                }
                *called = true;
                jobs->EndJob();
            });
        // False means there is nothing to wait for, so the job ends here; with the flag set, a
        // later callback only logs.
        if (!waits)
        {
            *called = true;
            jobs->EndJob();
        }
    }
    // Brings the back-ends up to date with global data set before they were found. Those with NONE
    // are left out, as Deliver merges it into their events.
    for (IAnalyticsSystem* system : _activeSystems)
    {
        switch (system->_pGlobalDataHandling())
        {
        case EGlobalDataHandling::SET_ALL:
            system->SetAllGlobalData(_globalData);
            break;
        case EGlobalDataHandling::SET_ONE:
            for (auto it = _globalData.begin(); it != _globalData.end(); ++it)
                system->SetGlobalData(it.key(), it.value());
            break;
        case EGlobalDataHandling::NONE:
            break;
        }
    }
    jobs->EndJob();
}

void AnalyticsFacade::FindActiveSystems()
{
    // Emptied first so that a repeated start-up does not list a back-end twice.
    _activeSystems.clear();
    std::vector<IAnalyticsSystem*> found;
    gameObject().GetComponentsInChildren<IAnalyticsSystem>(found, false);
    for (IAnalyticsSystem* system : found)
        if (system)
            _activeSystems.push_back(system);
    _systemsFound = true;
}

void AnalyticsFacade::FindMainEventSystems()
{
    _mainEventSystemsInt.clear();
    for (const auto& ref : _mainEventSystems)
    {
        Orvel::GameObject* object = ref.Get();
        // An empty slot is skipped silently, while an object without a back-end is logged.
        if (!object)
            continue;
        if (auto* system = object->GetComponent<IAnalyticsSystem>())
            _mainEventSystemsInt.push_back(system);
        else
            Orvel::LogError(
                std::string(LOG_TAG) +
                "FindMainEventSystems: Failed to find IAnalyticsSystem script on Scenite: " + object->Name());
    }
}

InitialisationState AnalyticsFacade::OnUpdateInitialising()
{
    // Until the Init callback has run this reports INITIALISING; with nothing queued the callback
    // sets FINISHED itself.
    if (!_isSendingQueuedEvents)
        return _initState;
    // The timer starts at 0, so the first event leaves without a wait. With 0.5 s spacing and 0.2
    // s frames the next follows three frames later, when the timer reaches -0.1.
    if (_queuedEventTimer > 0.0f)
        _queuedEventTimer -= Orvel::Time::deltaTime();
    auto& queue = Queue();
    if (_queuedEventTimer <= 0.0f && !queue.empty())
    {
        // Moved out before delivery, so the event stays valid whatever happens to the queue
        // meanwhile.
        QueuedCustomEventData event = std::move(queue.front());
        queue.pop_front();
        if (!_disableAnalytics)
        {
            const int refused = Deliver(event._eventId, event._eventData, event._target);
            if (refused > 0)
                Orvel::LogWarning(std::string(LOG_TAG) + std::to_string(refused) +
                                  " analytics systems did not process the event: " + event._eventId);
        }
        // Removed only after Deliver, so a crash during delivery keeps the copy. It goes even when
        // a back-end refused, since Deliver has by then stored a separate copy for each refusing
        // back-end that can fail.
        if (event._outboxSeq != 0)
            AnalyticsOutbox::Shared().Remove(event._outboxSeq);
        _queuedEventTimer = _queuedEventSpacingSecs;
    }
    // Checked in the same call as the last delivery, so start-up does not wait out another
    // spacing.
    if (queue.empty())
    {
        _isSendingQueuedEvents = false;
        _sReportedOverflow = false;
        _initState = InitialisationState::FINISHED;
    }
    return _initState;
}

/* EVENTS */

void AnalyticsFacade::CustomEvent(const std::string& eventId, const AnalyticsData& eventData)
{
    if (_disableAnalytics)
        return;
    if (_initState != InitialisationState::FINISHED)
    {
        Orvel::LogError(std::string(LOG_TAG) + "CustomEvent: AnalyticsFacade is not initialized: " + eventId);
        return;
    }
    // The state can also be set to FINISHED through _pInitialisationState, without Init having
    // found any back-ends.
    if (!_systemsFound)
        return;
    const int refused = Deliver(eventId, eventData, {});
    if (refused > 0)
        Orvel::LogWarning(std::string(LOG_TAG) + std::to_string(refused) +
                          " analytics systems did not process the event: " + eventId);
}

int AnalyticsFacade::Deliver(const std::string& eventId, const AnalyticsData& eventData,
                             const std::string& target)
{
    const AnalyticsData own = eventData.is_object() ? eventData : AnalyticsData::object();
    // Global values win over the event's own: {"a":1} with global {"a":2,"b":3} becomes
    // {"a":2,"b":3}.
    AnalyticsData merged = own;
    for (auto it = _globalData.begin(); it != _globalData.end(); ++it)
        merged[it.key()] = it.value();

    int refused = 0;
    bool targetFound = target.empty();
    for (IAnalyticsSystem* system : _mainEventSystemsInt)
    {
        if (!target.empty() && system->_pSystemName() != target)
            continue;
        targetFound = true;
        const AnalyticsData* chosen = &own;
        // SET_ALL back-ends get the whole set again before each event, because SetGlobalData tells
        // only the SET_ONE ones about changes; those are already up to date here.
        switch (system->_pGlobalDataHandling())
        {
        case EGlobalDataHandling::NONE:
            chosen = &merged;
            break;
        case EGlobalDataHandling::SET_ALL:
            system->SetAllGlobalData(_globalData);
            break;
        case EGlobalDataHandling::SET_ONE:
            break;
        }
        // Kept on disk while a back-end that can fail holds it; forgotten once it has taken it.
        const std::uint64_t kept =
            system->_pCanFailToDeliver()
                ? AnalyticsOutbox::Shared().Add(std::string(system->_pSystemName()), eventId, *chosen)
                : 0;
        // A refused event leaves its copy in the outbox under this back-end's name, so a later run
        // retries it there alone.
        if (system->CustomEvent(eventId, *chosen))
        {
            if (kept != 0)
                AnalyticsOutbox::Shared().Remove(kept);
        }
        else
            ++refused;
    }
    // Not counted as refused; the caller still removes the queued event's disk copy.
    if (!targetFound)
        Orvel::LogWarning(std::string(LOG_TAG) + "'" + eventId + "' was kept for " + target +
                          ", which is not a main event system any more; it is dropped");
    return refused;
}

void AnalyticsFacade::SetGlobalData(const std::string& key, const AnalyticsData& value)
{
    const auto it = _globalData.find(key);
    bool changed = false;
    if (it == _globalData.end())
    {
        if (!value.is_null())
        {
            _globalData[key] = value;
            changed = true;
        }
    }
    else if (value.is_null())
    {
        _globalData.erase(it);
        changed = true;
    }
    else if (*it != value)
    {
        *it = value;
        changed = true;
    }
    // Before the back-ends are found the value is only stored, and Init passes it on.
    if (!changed || !_systemsFound)
        return;
    // Goes to all active back-ends, not just the main event systems; a removed key is passed on as
    // null.
    for (IAnalyticsSystem* system : _activeSystems)
        if (system->_pGlobalDataHandling() == EGlobalDataHandling::SET_ONE)
            system->SetGlobalData(key, value);
}
} // namespace KorvaEngine::Analytics
