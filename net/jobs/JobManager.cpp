/*
 * Moves each registered job from waiting through running to finished as UpdateJobs is called. A
 * map keyed by job pointer holds the records, which point directly at the records of their
 * dependencies, while a separate list keeps registration order. Job calls and event handlers may
 * change the registrations, so a job is looked up again after them before its record is used. The
 * count of unfinished jobs decides when the all-finished event is raised.
 */
#include "net/jobs/JobManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace
{
const char* StallText(JobManager::EJobState state)
{
    switch (state)
    {
    case JobManager::EJobState::NULL_STATE:
        return "never enabled";
    case JobManager::EJobState::WAITING_TO_START:
        return "not started";
    case JobManager::EJobState::RUNNING:
        return "running";
    case JobManager::EJobState::WAITING_TO_FINISH:
        return "waiting for its dependencies";
    case JobManager::EJobState::FINISHED:
        return "finished";
    }
    return "unknown";
}

std::string Quoted(const JobManager::IJob& job)
{
    return "'" + job._pName() + "'";
}
} // namespace

bool JobManager::JobData::_pHasUnfinishedDependencies() const
{
    // Only direct dependencies are examined; a job without any is free to start.
    for (const JobData* dep : _dependencies)
    {
        if (dep->_state != EJobState::FINISHED)
            return true;
    }
    return false;
}

JobManager::JobManager(IOwner* owner) : _owner(owner) {}

std::string JobManager::_pOwnerName() const
{
    return _owner ? _owner->_pName() : std::string("[no owner]");
}

std::string JobManager::_pLogTag() const
{
    return "[JobManager:" + _pOwnerName() + "] ";
}

/* REGISTRATION */

void JobManager::RegisterJob(IJob* job, bool enable)
{
    if (!job)
        return;
    JobData* data = Find(job);
    if (!data)
    {
        _jobs.push_back(job);
        // An unordered_map keeps its elements in place when it grows, so the record pointers held
        // in dependency lists stay valid.
        data = &_jobDataDict[job];
        data->_job = job;
        // A job counts as unfinished even before it is enabled, so one that is never enabled holds
        // back the all-finished event.
        ++_numUnfinishedJobs;
    }
    if (enable && data->_state == EJobState::NULL_STATE)
        data->_state = EJobState::WAITING_TO_START;
}

void JobManager::EnableJob(IJob* job)
{
    JobData* data = Find(job);
    if (data && data->_state == EJobState::NULL_STATE)
        data->_state = EJobState::WAITING_TO_START;
}

bool JobManager::AddDependency(IJob* job, IJob* dep)
{
    if (!job || !dep)
        return false;
    JobData* jobData = Find(job);
    if (!jobData)
    {
        Orvel::LogError(_pLogTag() + "Cannot add a dependency to " + Quoted(*job) + ": it is not registered");
        return false;
    }

    // The search runs from the dependency towards the job. If A already waits for B, asking B to
    // wait for A finds the path A, B and logs 'B' -> 'A' -> 'B'. A job depending on itself is
    // caught the same way. An unregistered dependency has no record, so it cannot lead back.
    if (const JobData* depData = Find(dep))
    {
        std::vector<const JobData*> path;
        if (FindDependencyPath(depData, jobData, path))
        {
            std::string cycle = Quoted(*job);
            for (const JobData* step : path)
                cycle += " -> " + Quoted(*step->_job);
            Orvel::LogError(_pLogTag() + "Ignored the dependency of " + Quoted(*job) + " on " + Quoted(*dep) +
                            ": it would close the cycle " + cycle + " (each waiting for the next)");
            return false;
        }
    }

    RegisterJob(dep, false);
    JobData* depData = Find(dep);
    jobData = Find(job);
    if (std::find(jobData->_dependencies.begin(), jobData->_dependencies.end(), depData) ==
        jobData->_dependencies.end())
        jobData->_dependencies.push_back(depData);
    return true;
}

void JobManager::RemoveDependency(IJob* job, IJob* dep)
{
    JobData* jobData = Find(job);
    const JobData* depData = Find(dep);
    if (!jobData || !depData)
        return;
    auto& deps = jobData->_dependencies;
    deps.erase(std::remove(deps.begin(), deps.end(), depData), deps.end());
}

void JobManager::UnregisterJob(IJob* job)
{
    const JobData* data = Find(job);
    if (!data)
        return;
    // Pointers to this record must leave the other lists before the map entry is erased, or they
    // would dangle.
    for (auto& [otherJob, other] : _jobDataDict)
    {
        auto& deps = other._dependencies;
        deps.erase(std::remove(deps.begin(), deps.end(), data), deps.end());
    }
    _jobs.erase(std::remove(_jobs.begin(), _jobs.end(), job), _jobs.end());
    // A finished job already left the count in SetState, so subtracting again would make it too
    // low.
    if (data->_state != EJobState::FINISHED)
        --_numUnfinishedJobs;
    _jobDataDict.erase(job);
}

/* UPDATE */

void JobManager::UpdateJobs()
{
    if (_isUpdating)
    {
        Orvel::LogError(_pLogTag() + "UpdateJobs called from inside an update; ignored");
        return;
    }
    _isUpdating = true;
    // The flag from the last update covers changes between updates: if the last unfinished job is
    // unregistered in between, the count is 0 here but the event is still raised.
    const bool hadUnfinishedJobs = _hadUnfinishedJobs || _numUnfinishedJobs > 0;

    // Jobs may register or unregister jobs from their calls and from event handlers; the snapshot keeps
    // the walk valid, and each job is looked up again before it is touched.
    _updateSnapshot.assign(_jobs.begin(), _jobs.end());
    // A job registered during this walk is first visited in the next update.
    for (IJob* job : _updateSnapshot)
    {
        const JobData* data = Find(job);
        if (!data || data->_state == EJobState::FINISHED)
            continue;
        UpdateJob(job);
        if (JobData* after = Find(job); after && after->_state != EJobState::FINISHED)
            CheckStalled(*after);
    }

    // The flag is cleared before the event is raised, so a handler may call UpdateJobs itself.
    _isUpdating = false;
    _hadUnfinishedJobs = _numUnfinishedJobs > 0;
    if (hadUnfinishedJobs && _numUnfinishedJobs == 0)
        _onAllJobsFinished.Raise();
}

void JobManager::UpdateJob(IJob* job)
{
    // The state is read after this attempt, so a job that starts here also gets its first Update
    // in the same step. If B waits for A and was registered after it, B can start in the update in
    // which A finishes; registered before A, it waits for the next one.
    TryStart(job);
    const JobData* data = Find(job);
    if (!data)
        return;
    switch (data->_state)
    {
    case EJobState::RUNNING:
        job->Update();
        // Update may have unregistered the job, so its pointer is used again only if it is still
        // found.
        if (Find(job) && job->_pIsFinished())
            TryFinish(job);
        break;
    case EJobState::WAITING_TO_FINISH:
        TryFinish(job);
        break;
    default:
        break;
    }
}

void JobManager::TryStart(IJob* job)
{
    if (_owner && !_owner->_pCanStartJobs())
        return;
    const JobData* data = Find(job);
    if (!data || data->_state != EJobState::WAITING_TO_START || data->_pHasUnfinishedDependencies())
        return;
    // This event precedes every attempt, so a job whose Start returns false raises it again on the
    // next try.
    _onJobStarting.Raise(*job);
    if (!Find(job) || !job->Start())
        return;
    JobData* started = Find(job);
    // Start may have unregistered the job, so the record is fetched anew and its state checked
    // before it changes.
    if (!started || started->_state != EJobState::WAITING_TO_START)
        return;
    SetState(*started, EJobState::RUNNING);
    _onJobStarted.Raise(*job);
}

void JobManager::TryFinish(IJob* job)
{
    JobData* data = Find(job);
    if (!data || (data->_state != EJobState::RUNNING && data->_state != EJobState::WAITING_TO_FINISH))
        return;
    // A dependency can be added while the job runs, so it is checked again here. The job then
    // retries each update without another call to its Update.
    if (data->_pHasUnfinishedDependencies())
    {
        data->_state = EJobState::WAITING_TO_FINISH;
        return;
    }
    // The state changes before the event, so handlers already see the job as finished.
    SetState(*data, EJobState::FINISHED);
    _onJobFinished.Raise(*job);
}

void JobManager::SetState(JobData& data, EJobState state)
{
    // Comparing the old state with the new one lowers the count only on the first move to
    // FINISHED.
    if (data._state != EJobState::FINISHED && state == EJobState::FINISHED)
        --_numUnfinishedJobs;
    data._state = state;
}

/* QUERIES */

bool JobManager::IsRegistered(const IJob* job) const
{
    return Find(job) != nullptr;
}

JobManager::EJobState JobManager::GetJobState(const IJob* job) const
{
    const JobData* data = Find(job);
    return data ? data->_state : EJobState::NULL_STATE;
}

bool JobManager::HasUnfinishedDependencies(const IJob* job) const
{
    const JobData* data = Find(job);
    return data && data->_pHasUnfinishedDependencies();
}

std::string JobManager::DescribeDependants(const IJob* job) const
{
    const JobData* data = Find(job);
    std::string text;
    if (data)
    {
        // Dependencies are stored in one direction only, so finding who waits for a job means
        // scanning the whole list.
        for (const IJob* other : _jobs)
        {
            const JobData* otherData = Find(other);
            const auto& deps = otherData->_dependencies;
            if (std::find(deps.begin(), deps.end(), data) == deps.end())
                continue;
            text += text.empty() ? "" : ", ";
            text += Quoted(*other);
        }
    }
    return text.empty() ? std::string("nothing") : text;
}

/* STALLED JOBS */

void JobManager::CheckStalled(JobData& data)
{
    if (_stallWarningUpdates <= 0 || data._stallReported)
        return;
    // The counter stops at the limit: with a limit of 3, the third update passes the next test. A
    // job held back by a dependency stays at the limit unreported, and is reported at the first
    // check that finds it unblocked but still unfinished.
    if (data._unfinishedUpdates < _stallWarningUpdates)
        ++data._unfinishedUpdates;
    if (data._unfinishedUpdates < _stallWarningUpdates)
        return;
    // A job that only waits for an unfinished dependency is not the cause; the dependency is reported.
    if (data._state != EJobState::NULL_STATE && data._pHasUnfinishedDependencies())
        return;
    data._stallReported = true;
    Orvel::LogWarning(_pLogTag() + Quoted(*data._job) + " has not finished after " +
                      std::to_string(_stallWarningUpdates) + " updates (" + StallText(data._state) +
                      "); waiting on it: " + DescribeDependants(data._job));
}

/* LOOK-UP */

JobManager::JobData* JobManager::Find(const IJob* job)
{
    auto it = _jobDataDict.find(job);
    return it == _jobDataDict.end() ? nullptr : &it->second;
}

const JobManager::JobData* JobManager::Find(const IJob* job) const
{
    auto it = _jobDataDict.find(job);
    return it == _jobDataDict.end() ? nullptr : &it->second;
}

bool JobManager::FindDependencyPath(const JobData* from, const JobData* to,
                                    std::vector<const JobData*>& path) const
{
    // Depth-first over dependencies; the stack is the path walked so far.
    std::vector<std::pair<const JobData*, std::size_t>> stack{{from, 0}};
    // Marking records as visited walks a dependency shared by several jobs once, which bounds the
    // search.
    std::unordered_set<const JobData*> visited{from};
    while (!stack.empty())
    {
        auto& [node, next] = stack.back();
        if (node == to)
        {
            // The stack holds the chain from the start to the target in order, so copying it gives
            // the path.
            path.clear();
            for (const auto& entry : stack)
                path.push_back(entry.first);
            return true;
        }
        if (next < node->_dependencies.size())
        {
            // The index advances before emplace_back, which may reallocate the stack and
            // invalidate both references.
            const JobData* dep = node->_dependencies[next++];
            if (visited.insert(dep).second)
                stack.emplace_back(dep, 0);
        }
        else
        {
            stack.pop_back();
        }
    }
    return false;
}
