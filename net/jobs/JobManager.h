#pragma once
// Runs a set of jobs that depend on one another: a job starts once every job it depends on has
// finished, is updated while it runs, and finishes once it reports so while its dependencies are still
// finished. The owner advances the manager with UpdateJobs (the start-up sequencer does so once a frame).
// Jobs are not owned: a job must be unregistered before it is destroyed. Main thread only.

#include "engine/core/Event.h"

#include <string>
#include <unordered_map>
#include <vector>

class JobManager
{
public:
    // `NULL` cannot name a member in C++ (it is a macro), so the first state is NULL_STATE.
    enum class EJobState
    {
        NULL_STATE = 0,        // registered but not enabled; never started
        WAITING_TO_START = 1,  // enabled; starts when its dependencies have finished
        RUNNING = 2,           // started; updated on every UpdateJobs
        WAITING_TO_FINISH = 3, // reported finished while a dependency was unfinished
        FINISHED = 4,          // done; nothing leaves this state
    };

    // The object that drives the manager.
    class IOwner
    {
    public:
        virtual ~IOwner() = default;
        virtual std::string _pName() const = 0;
        /// While false no job is started (running jobs are still updated and may finish).
        virtual bool _pCanStartJobs() const = 0;
    };

    // One unit of work.
    class IJob
    {
    public:
        virtual ~IJob() = default;
        virtual std::string _pName() const = 0;
        /// True when the job has started; false leaves it waiting, and it is asked again next update.
        virtual bool Start() = 0;
        virtual void Update() = 0;
        virtual bool _pIsFinished() const = 0;
    };

    static constexpr const char* LOG_TAG = "[JobManager] ";
    /// Updates after which a job holding others back is reported once (about ten seconds at 60 a second).
    static constexpr int DEFAULT_STALL_WARNING_UPDATES = 600;

    explicit JobManager(IOwner* owner = nullptr);
    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

    /* NAMES */

    /// The owner's name, or "[no owner]".
    std::string _pOwnerName() const;
    /// "[JobManager:" + owner name + "] ".
    std::string _pLogTag() const;

    /* REGISTRATION */

    /// Appends a job not yet registered; when `enable` is true a job not yet enabled becomes waiting to
    /// start. A null job does nothing.
    void RegisterJob(IJob* job, bool enable);
    /// A registered job that was never enabled becomes waiting to start; anything else is left alone.
    void EnableJob(IJob* job);
    /// Makes `job` wait for `dep`, registering `dep` (not enabled) when it is new. Returns false and
    /// changes nothing when either is null, `job` is not registered, or the dependency would close a
    /// cycle (logged as one error naming the jobs in the cycle).
    bool AddDependency(IJob* job, IJob* dep);
    /// Removes `dep` from `job`'s dependencies when both are registered.
    void RemoveDependency(IJob* job, IJob* dep);
    /// Removes the job in whatever state from the dependencies of every other job and from the manager.
    void UnregisterJob(IJob* job);

    /* UPDATE */

    /// One step: starts, updates and finishes jobs in registration order, then raises the all-finished
    /// event when no registered job is left unfinished and some job was unfinished before the step.
    void UpdateJobs();
    void Update() { UpdateJobs(); }

    /* QUERIES */

    /// No registered job is unfinished.
    bool _pHasAllJobsFinished() const { return _numUnfinishedJobs == 0; }
    bool IsRegistered(const IJob* job) const;
    /// The job's state; NULL_STATE for a job that is not registered.
    EJobState GetJobState(const IJob* job) const;
    /// Some dependency of the job is not finished; false for a job that is not registered.
    bool HasUnfinishedDependencies(const IJob* job) const;
    /// The registered jobs that wait directly for `job`, in registration order ("'A', 'B'"), or "nothing".
    std::string DescribeDependants(const IJob* job) const;

    /* STALLED JOBS */

    /// After this many updates unfinished, a job that holds others back (never enabled, or unfinished
    /// with every dependency finished) is reported once as a warning. 0 turns the report off.
    int _pStallWarningUpdates() const { return _stallWarningUpdates; }
    void _pStallWarningUpdates(int updates) { _stallWarningUpdates = updates < 0 ? 0 : updates; }

    /* EVENTS */

    Orvel::Event<IJob&>& _pOnJobStarting() { return _onJobStarting; }
    Orvel::Event<IJob&>& _pOnJobStarted() { return _onJobStarted; }
    Orvel::Event<IJob&>& _pOnJobFinished() { return _onJobFinished; }
    Orvel::Event<>& _pOnAllJobsFinished() { return _onAllJobsFinished; }

private:
    // The manager's record of one registered job.
    class JobData
    {
    public:
        /// Some dependency is in a state other than FINISHED.
        bool _pHasUnfinishedDependencies() const;

        IJob* _job = nullptr;
        EJobState _state = EJobState::NULL_STATE;
        std::vector<JobData*> _dependencies;
        int _unfinishedUpdates = 0;
        bool _stallReported = false;
    };

    JobData* Find(const IJob* job);
    const JobData* Find(const IJob* job) const;
    void UpdateJob(IJob* job);
    void TryStart(IJob* job);
    void TryFinish(IJob* job);
    void SetState(JobData& data, EJobState state);
    void CheckStalled(JobData& data);
    /// Fills `path` with dep -> ... -> job when `job` is reachable from `dep`; false when it is not.
    bool FindDependencyPath(const JobData* from, const JobData* to, std::vector<const JobData*>& path) const;

    IOwner* _owner = nullptr;
    std::vector<IJob*> _jobs;
    std::unordered_map<const IJob*, JobData> _jobDataDict;
    Orvel::Event<IJob&> _onJobStarting;
    Orvel::Event<IJob&> _onJobStarted;
    Orvel::Event<IJob&> _onJobFinished;
    Orvel::Event<> _onAllJobsFinished;
    // Registered jobs that are not FINISHED, kept exact as jobs register, finish and unregister.
    int _numUnfinishedJobs = 0;
    // Some job was unfinished at the end of the last update.
    bool _hadUnfinishedJobs = false;
    int _stallWarningUpdates = DEFAULT_STALL_WARNING_UPDATES;
    bool _isUpdating = false;
    // The jobs visited by the running update; kept to avoid allocating each update.
    std::vector<IJob*> _updateSnapshot;
};
