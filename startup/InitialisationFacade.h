#pragma once
// The start-up sequencer: every initialisation object queues itself here as it is created; the facade
// turns them into jobs of a JobManager, starts none before it first becomes active, advances the jobs
// once per frame and raises `_pOnFinished` once when every job has finished. A dependency that would
// close a cycle is refused with one error naming the objects in it; an object that has not finished
// `_stallWarningSeconds` after it was queued is reported once, with the objects that wait on it.

#include "engine/core/Event.h"
#include "net/jobs/JobManager.h"
#include "startup/KorvaMonoSingleton.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class InitialisationObject;

class InitialisationFacade : public KorvaMonoSingleton<InitialisationFacade>, public JobManager::IOwner
{
    ORVEL_REFLECT(InitialisationFacade)

public:
    static constexpr const char* LOG_TAG = "[InitialisationFacade] ";
    static constexpr float DEFAULT_STALL_WARNING_SECONDS = 10.0f;

    /* QUEUE */

    /// Queues the object (once) and registers it with its current `_initDepends`; none is ignored.
    void addToQueue(InitialisationObject* obj);
    /// Removes the object and its job; objects waiting for it no longer do.
    void removeFromQueue(InitialisationObject* obj);

    /* PROGRESS */

    /// Raised once when every queued object has finished; its subscribers are dropped afterwards.
    Orvel::Event<>& _pOnFinished() { return _onFinished; }
    /// No job manager yet, or none of its jobs is unfinished.
    bool _pHasFinished() const;
    /// Null until the facade is initialised.
    const JobManager* _pJobManager() const { return _jobManager.get(); }

    /* JOB OWNER */

    std::string _pName() const override { return "InitialisationFacade"; }
    /// Jobs start only once the facade has first become active.
    bool _pCanStartJobs() const override { return _queueStarted; }

    // Hooks, called by the engine only.
    /// Records the start time, then re-queues the initialisation object of each direct child.
    void OnFirstActive() override;
    /// Advances the job manager, then reports objects that have stalled.
    void OnFrameStep() override;

protected:
    void OnInitialise() override;

private:
    struct QueuedObject
    {
        InitialisationObject* object = nullptr;
        double queuedAt = 0.0;
        bool stallReported = false;
    };

    QueuedObject* FindQueued(const InitialisationObject* obj);
    void RegisterDependencies(InitialisationObject* obj);
    void AddJobDependency(InitialisationObject* obj, InitialisationObject* dep);
    void ReorderByNumberPrefix();
    void OnAllJobsFinished();
    void CheckStalled();
    void ReportStalled(QueuedObject& entry);
    void ReportNeverQueued(InitialisationObject* dep);

    // Scene editor.
    bool _orderByNumberPrefix = false;
    /// 0 turns the stall report off.
    float _stallWarningSeconds = DEFAULT_STALL_WARNING_SECONDS;
    /// Logs each job's start and finish.
    bool _traceJobs = false;

    double _queueStartTime = 0.0;
    std::chrono::steady_clock::time_point _wallStart = std::chrono::steady_clock::now();
    bool _queueStarted = false;
    std::unique_ptr<JobManager> _jobManager;
    std::vector<QueuedObject> _objects;
    Orvel::Event<> _onFinished;
    // Dependencies refused because they would close a cycle, so that re-queueing does not report again.
    std::vector<std::pair<const InitialisationObject*, const InitialisationObject*>> _refusedDependencies;
    // Dependencies never queued that have been reported.
    std::vector<const InitialisationObject*> _reportedNeverQueued;
};
