/*
 * Keeps a list of queued objects beside the JobManager that runs them, so objects may arrive
 * before or after the manager exists. addToQueue records an object and, once OnInitialise has
 * built the manager, registers it as a job with its dependencies. OnFirstActive starts the stall
 * clock and lets jobs begin; from then on OnFrameStep updates the jobs and looks for stalled ones.
 * When the manager announces that all jobs are done, OnAllJobsFinished logs the time taken and
 * raises the finish event.
 */
#include "startup/InitialisationFacade.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "startup/InitialisationObject.h"
#include "startup/NumberPrefixOrder.h"

#include <algorithm>
#include <cstdio>

ORVEL_REGISTER_TYPE(InitialisationFacade, Orvel::Behaviour)
{
    ReflectSingletonFields(type);
    type.Field("_orderByNumberPrefix", &InitialisationFacade::_orderByNumberPrefix)
        .Field("_stallWarningSeconds", &InitialisationFacade::_stallWarningSeconds)
        .Field("_traceJobs", &InitialisationFacade::_traceJobs);
}

namespace
{
std::string Quoted(const InitialisationObject& obj)
{
    return "'" + obj._pName() + "'";
}

std::string Seconds(float seconds)
{
    char text[32];
    // %g drops trailing zeros: 10.0 becomes "10 s" and 2.5 becomes "2.5 s".
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(seconds));
    return text;
}
} // namespace

/* QUEUE */

void InitialisationFacade::addToQueue(InitialisationObject* obj)
{
    if (!obj)
        return;
    // An object queued again keeps its first queue time and its stall mark, but still passes
    // through the registration below, which picks up dependencies added since.
    if (!FindQueued(obj))
    {
        _objects.push_back({obj, Orvel::Time::unscaledTime(), false});
        // Sorting comes before registration, so a predecessor found here is already among the
        // object's dependencies when RegisterDependencies reads them.
        if (_orderByNumberPrefix)
            ReorderByNumberPrefix();
    }
    if (!_jobManager)
        return;
    _jobManager->RegisterJob(obj, false);
    RegisterDependencies(obj);
    // Enabled last, once its dependencies have been handed over.
    _jobManager->EnableJob(obj);
}

void InitialisationFacade::removeFromQueue(InitialisationObject* obj)
{
    if (!obj)
        return;
    if (_jobManager)
        _jobManager->UnregisterJob(obj);
    // These lists hold raw pointers and this call also comes from the object's destructor, so each
    // must forget the object now. Otherwise a later object at the same address would inherit its
    // refusals and reports.
    std::erase_if(_objects, [obj](const QueuedObject& entry) { return entry.object == obj; });
    std::erase_if(_refusedDependencies,
                  [obj](const auto& pair) { return pair.first == obj || pair.second == obj; });
    std::erase(_reportedNeverQueued, obj);
}

/* PROGRESS */

bool InitialisationFacade::_pHasFinished() const
{
    return !_jobManager || _jobManager->_pHasAllJobsFinished();
}

/* HOOKS */

void InitialisationFacade::OnInitialise()
{
    // Passing the facade as owner lets its _pCanStartJobs hold jobs back until OnFirstActive.
    _jobManager = std::make_unique<JobManager>(this);
    // The facade reports stalls itself, in seconds and with the objects' own view of them.
    _jobManager->_pStallWarningUpdates(0);
    _jobManager->_pOnJobStarting().Add(
        [this](JobManager::IJob& job)
        {
            // Read at each event, so switching the flag on during start-up traces the jobs from
            // then on.
            if (_traceJobs)
                Orvel::Log(std::string(LOG_TAG) + "Starting '" + job._pName() + "'");
        });
    _jobManager->_pOnJobStarted().Add(
        [this](JobManager::IJob& job)
        {
            if (_traceJobs)
                Orvel::Log(std::string(LOG_TAG) + "Started '" + job._pName() + "'");
        });
    _jobManager->_pOnJobFinished().Add(
        [this](JobManager::IJob& job)
        {
            if (_traceJobs)
                Orvel::Log(std::string(LOG_TAG) + "Finished '" + job._pName() + "'");
        });
    _jobManager->_pOnAllJobsFinished().Add([this] { OnAllJobsFinished(); });
    // Objects queued before a late initialisation join the new job manager rather than being forgotten.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        addToQueue(_objects[i].object);
}

void InitialisationFacade::OnFirstActive()
{
    _queueStartTime = Orvel::Time::unscaledTime();
    _queueStarted = true;
    // Re-queueing also registers dependencies added by reordering after an object was first queued.
    const auto& children = gameObject().transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        if (auto* obj = children[i]->gameObject().GetComponent<InitialisationObject>())
            addToQueue(obj);
    }
}

void InitialisationFacade::OnFrameStep()
{
    if (!_jobManager)
        return;
    // Updating first means an object that finishes in this frame is not reported as stalled.
    _jobManager->UpdateJobs();
    CheckStalled();
}

/* QUEUE HELPERS */

InitialisationFacade::QueuedObject* InitialisationFacade::FindQueued(const InitialisationObject* obj)
{
    // The returned pointer is good only until _objects next grows, shrinks or is sorted.
    for (QueuedObject& entry : _objects)
    {
        if (entry.object == obj)
            return &entry;
    }
    return nullptr;
}

void InitialisationFacade::RegisterDependencies(InitialisationObject* obj)
{
    const auto& depends = obj->_pInitDepends();
    for (std::size_t i = 0; i < depends.size(); ++i)
    {
        // A dependency whose object has been destroyed reads as none and is skipped, so nothing
        // waits for it.
        if (InitialisationObject* dep = depends[i].Get())
            AddJobDependency(obj, dep);
    }
}

void InitialisationFacade::AddJobDependency(InitialisationObject* obj, InitialisationObject* dep)
{
    // The pair is ordered, waiting object first; the same two objects the other way round are a
    // separate entry.
    const std::pair<const InitialisationObject*, const InitialisationObject*> pair(obj, dep);
    if (std::find(_refusedDependencies.begin(), _refusedDependencies.end(), pair) !=
        _refusedDependencies.end())
        return;
    // The job manager refuses (with one error naming the cycle) a dependency that would close a cycle.
    if (!_jobManager->AddDependency(obj, dep))
        _refusedDependencies.push_back(pair);
}

void InitialisationFacade::ReorderByNumberPrefix()
{
    // Stable, so objects that compare equal keep their order in the queue.
    std::stable_sort(_objects.begin(), _objects.end(),
                     [](const QueuedObject& a, const QueuedObject& b)
                     { return NumberPrefixOrder::Compare(a.object->_pName(), b.object->_pName()) < 0; });
    // Each object after the first numbered one is made to wait for its neighbour; those ahead of
    // it get no link. If the sorted list is Setup, 10_Net, 20_Ui with the last two numbered, 20_Ui
    // waits for 10_Net and Setup stays free.
    auto first = std::find_if(_objects.begin(), _objects.end(),
                              [](const QueuedObject& entry)
                              { return NumberPrefixOrder::IsNumbered(entry.object->_pName()); });
    if (first == _objects.end())
        return;
    for (auto it = first + 1; it != _objects.end(); ++it)
    {
        InitialisationObject* obj = it->object;
        InitialisationObject* predecessor = (it - 1)->object;
        const auto& depends = obj->_pInitDepends();
        // Every reorder walks the whole chain again, so existing links are passed over. Links are
        // added but not withdrawn: if 15_Db later lands between 10_Net and 20_Ui, it waits for
        // 10_Net, and 20_Ui gains 15_Db while keeping 10_Net.
        if (std::find(depends.begin(), depends.end(), predecessor) != depends.end())
            continue;
        obj->AddInitialisationDependency(predecessor);
        // An object already registered gets the new dependency now, not only when it is queued again.
        if (_jobManager && _jobManager->IsRegistered(obj))
            AddJobDependency(obj, predecessor);
    }
}

void InitialisationFacade::OnAllJobsFinished()
{
    // Counted from the facade's construction, so the time before it first became active is
    // included.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wallStart).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", ms);
    Orvel::Log(std::string(LOG_TAG) + "Start-up finished: " + std::to_string(_objects.size()) +
               " objects in " + took + " ms (" + std::to_string(Orvel::Time::frameCount()) + " frames)");
    _onFinished.Raise();
    // Without this, objects queued later would, on finishing, call the earlier subscribers a
    // second time.
    _onFinished.Clear();
}

/* STALLED OBJECTS */

void InitialisationFacade::CheckStalled()
{
    // The manager is used without a null test because OnFrameStep has already returned if there is
    // none.
    if (_stallWarningSeconds <= 0.0f || !_queueStarted || _jobManager->_pHasAllJobsFinished())
        return;
    const double now = Orvel::Time::unscaledTime();
    // Reports may remove nothing from the queue, so indices stay valid.
    for (std::size_t i = 0; i < _objects.size(); ++i)
    {
        QueuedObject& entry = _objects[i];
        // The clock runs from the later of queueing and first activation. With a limit of 10 s and
        // activation at 5 s, an object queued at 2 s is due at 15 s, and one queued at 8 s is due
        // at 18 s.
        if (entry.stallReported || now - std::max(entry.queuedAt, _queueStartTime) < _stallWarningSeconds)
            continue;
        if (_jobManager->GetJobState(entry.object) == JobManager::EJobState::FINISHED)
            continue;
        // Only an object with nothing left to wait for is reported as stalled itself. One that
        // still waits stays unmarked and is looked at again next frame.
        if (!_jobManager->HasUnfinishedDependencies(entry.object))
        {
            ReportStalled(entry);
            continue;
        }
        // Waiting for others: those that are queued are reported on their own; report the ones that are not.
        const auto& depends = entry.object->_pInitDepends();
        for (std::size_t d = 0; d < depends.size(); ++d)
        {
            InitialisationObject* dep = depends[d].Get();
            if (dep && !FindQueued(dep) && _jobManager->IsRegistered(dep) &&
                _jobManager->GetJobState(dep) != JobManager::EJobState::FINISHED)
                ReportNeverQueued(dep);
        }
    }
}

void InitialisationFacade::ReportStalled(QueuedObject& entry)
{
    entry.stallReported = true;
    // CheckStalled has already passed over finished objects, so any state but WAITING_TO_START
    // means the job is running.
    const bool started = _jobManager->GetJobState(entry.object) != JobManager::EJobState::WAITING_TO_START;
    Orvel::LogWarning(std::string(LOG_TAG) + Quoted(*entry.object) + " has not finished initialising after " +
                      Seconds(_stallWarningSeconds) + " (" +
                      (started ? "still initialising" : "not started") +
                      "); waiting on it: " + _jobManager->DescribeDependants(entry.object));
}

void InitialisationFacade::ReportNeverQueued(InitialisationObject* dep)
{
    // Several objects may wait for the same dependency, and each finds it again every frame; the
    // list keeps that to one warning. removeFromQueue drops the entry, so a dependency that leaves
    // can be reported anew.
    if (std::find(_reportedNeverQueued.begin(), _reportedNeverQueued.end(), dep) !=
        _reportedNeverQueued.end())
        return;
    _reportedNeverQueued.push_back(dep);
    Orvel::LogWarning(std::string(LOG_TAG) + Quoted(*dep) + " has not joined the start-up queue after " +
                      Seconds(_stallWarningSeconds) +
                      " (is its object active?); waiting on it: " + _jobManager->DescribeDependants(dep));
}
