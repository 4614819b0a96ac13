/*
 * Checks JobManager, which on each UpdateJobs call visits the registered jobs, starts those that
 * are enabled and whose dependencies have finished, updates running ones and reports finishes.
 * FakeJob counts the calls it gets, and the fixture's event handlers write starts, finishes and
 * the all-finished report into _trace, from which the tests read the order. One visit can take a
 * job from waiting through start and update to finished, which is why many tests expect a single
 * update to be enough. The manager works with raw pointers, so jobs must stay alive while they are
 * registered.
 */
#include "net/jobs/JobManager.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using EJobState = JobManager::EJobState;

// A job that accepts its start after `refusals` refused attempts and reports finished after `work`
// updates (never when `work` is negative). Every call is appended to the shared trace.
class FakeJob : public JobManager::IJob
{
public:
    // The work default of 1 makes a job finish in the same update that starts it.
    FakeJob(std::string name, std::vector<std::string>& trace, int work = 1)
        : _name(std::move(name)), _trace(trace), _work(work)
    {
    }

    std::string _pName() const override { return _name; }
    bool Start() override
    {
        ++_startCalls;
        if (_refusals > 0)
        {
            --_refusals;
            return false;
        }
        return true;
    }
    void Update() override { ++_updates; }
    // Zero work would be finished without an update; negative work stays unfinished however often
    // the job is updated.
    bool _pIsFinished() const override { return _work >= 0 && _updates >= _work; }

    std::string _name;
    std::vector<std::string>& _trace;
    int _work = 1;
    int _refusals = 0;
    // Counts refused attempts too, so it can be compared with the number of updates that asked.
    int _startCalls = 0;
    int _updates = 0;
};

class FakeOwner : public JobManager::IOwner
{
public:
    std::string _pName() const override { return "Owner"; }
    bool _pCanStartJobs() const override { return _canStart; }
    bool _canStart = true;
};

// A manager with named jobs and a trace of "start X" / "finish X" / "all" events.
class JobManagerFixture : public ::testing::Test
{
protected:
    // The handlers are added before any job is registered, so the trace is complete. A test that
    // adds its own handler adds it after these.
    JobManagerFixture()
    {
        _manager._pOnJobStarted().Add([this](JobManager::IJob& job)
                                      { _trace.push_back("start " + job._pName()); });
        _manager._pOnJobFinished().Add([this](JobManager::IJob& job)
                                       { _trace.push_back("finish " + job._pName()); });
        _manager._pOnAllJobsFinished().Add(
            [this]
            {
                _trace.push_back("all");
                ++_allFinished;
            });
    }

    // Returns the job of that name, making it on first use; it does not register it. The work
    // value counts only when the job is made, so later calls such as Job("A") return the same job
    // with its original work.
    FakeJob* Job(const std::string& name, int work = 1)
    {
        auto& slot = _jobs[name];
        if (!slot)
            slot = std::make_unique<FakeJob>(name, _trace, work);
        return slot.get();
    }

    // Gives the first position of the entry, or -1 when it is absent. Comparing two positions
    // without checking for -1 first could pass by accident.
    int Index(const std::string& entry) const
    {
        for (std::size_t i = 0; i < _trace.size(); ++i)
        {
            if (_trace[i] == entry)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Updates until every job has finished or the limit is reached; returns the updates used.
    int RunUntilFinished(int limit = 50)
    {
        for (int i = 1; i <= limit; ++i)
        {
            // The update comes before the question, so even a manager with nothing left to do
            // reports 1, not 0.
            _manager.UpdateJobs();
            if (_manager._pHasAllJobsFinished())
                return i;
        }
        return -1;
    }

    std::vector<std::string> _trace;
    std::map<std::string, std::unique_ptr<FakeJob>> _jobs;
    FakeOwner _owner;
    // Declared after the jobs and the owner it points to, so it is destroyed before them.
    JobManager _manager{&_owner};
    int _allFinished = 0;
};

/* DEPENDENCY ORDER */

struct GraphCase
{
    const char* name;
    std::vector<std::string> registrationOrder;
    std::vector<std::pair<std::string, std::string>> dependencies; // (job, the job it waits for)
    // Updates each job needs before it reports finished.
    int work;
    // UpdateJobs calls until all are finished, which depends on the registration order as well as
    // on the graph.
    int expectedUpdates;
};

// Lets GoogleTest print the case name instead of the struct's bytes.
void PrintTo(const GraphCase& graph, std::ostream* os)
{
    *os << graph.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface rather than TestWithParam.
class DependencyOrderTest : public JobManagerFixture, public ::testing::WithParamInterface<GraphCase>
{
};

TEST_P(DependencyOrderTest, EachJobStartsOnlyAfterItsDependenciesFinished)
{
    const GraphCase& graph = GetParam();
    // All jobs are registered with their work before the dependencies are added, because Job
    // called without a work value would otherwise create them with the default.
    for (const auto& name : graph.registrationOrder)
        _manager.RegisterJob(Job(name, graph.work), true);
    for (const auto& [job, dep] : graph.dependencies)
        ASSERT_TRUE(_manager.AddDependency(Job(job), Job(dep)));

    // For a chain in order with two updates each, A finishes in update 2 and B takes its first
    // step there, B finishes in 3 and C in 4. Reversed with one update each, C and B are visited
    // before A finishes, so each link costs a further update, 3 in all.
    EXPECT_EQ(RunUntilFinished(), graph.expectedUpdates);

    for (const auto& name : graph.registrationOrder)
    {
        // Needed before the order check below: a missing finish has index -1, which would count as
        // earlier than any start.
        ASSERT_GE(Index("finish " + name), 0) << name;
        EXPECT_EQ(_jobs[name]->_updates, graph.work) << name;
    }
    for (const auto& [job, dep] : graph.dependencies)
        EXPECT_LT(Index("finish " + dep), Index("start " + job)) << job << " waits for " << dep;
    EXPECT_EQ(_allFinished, 1);
    EXPECT_EQ(_trace.back(), "all");
}

const std::vector<std::pair<std::string, std::string>> CHAIN = {{"B", "A"}, {"C", "B"}};
// D waits for both B and C, which share A, so it may start only when the slower branch is done.
const std::vector<std::pair<std::string, std::string>> DIAMOND = {
    {"B", "A"}, {"C", "A"}, {"D", "B"}, {"D", "C"}};

// Jobs are visited in registration order, so a job registered after its dependencies starts in the
// update in which they finish, and one registered before them starts on the next.
INSTANTIATE_TEST_SUITE_P(Graphs, DependencyOrderTest,
                         ::testing::Values(GraphCase{"ChainInOrder", {"A", "B", "C"}, CHAIN, 1, 1},
                                           GraphCase{"ChainReversed", {"C", "B", "A"}, CHAIN, 1, 3},
                                           GraphCase{"ChainTwoUpdatesEach", {"A", "B", "C"}, CHAIN, 2, 4},
                                           GraphCase{"DiamondInOrder", {"A", "B", "C", "D"}, DIAMOND, 1, 1},
                                           GraphCase{"DiamondReversed", {"D", "C", "B", "A"}, DIAMOND, 1, 3},
                                           GraphCase{
                                               "DiamondTwoUpdatesEach", {"A", "B", "C", "D"}, DIAMOND, 2, 4},
                                           GraphCase{"Independent", {"A", "B", "C"}, {}, 1, 1},
                                           GraphCase{"IndependentThreeUpdates", {"C", "A", "B"}, {}, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobManagerFixture, DependencyAddedWhileRunningHoldsTheFinishBack)
{
    // Follows B into the state between reporting finished and being finished, which it enters when
    // a new dependency appears after its start.
    FakeJob* a = Job("A", 1);
    FakeJob* b = Job("B", 2);
    FakeJob* c = Job("C", 3);
    _manager.RegisterJob(a, true);
    _manager.RegisterJob(b, true);
    _manager.AddDependency(b, a);
    _manager.UpdateJobs(); // A finishes, B starts
    ASSERT_EQ(_manager.GetJobState(b), EJobState::RUNNING);

    _manager.RegisterJob(c, true);
    _manager.AddDependency(b, c); // B's dependencies are unfinished again
    _manager.UpdateJobs();        // B reports finished, C starts
    EXPECT_EQ(_manager.GetJobState(b), EJobState::WAITING_TO_FINISH);

    // C has done one of its three updates. It finishes two updates later, but B is visited before
    // C and so finishes in the update after that, the third.
    EXPECT_EQ(RunUntilFinished(), 3);
    EXPECT_EQ(b->_updates, 2) << "a job waiting to finish is no longer updated";
    EXPECT_LT(Index("finish C"), Index("finish B"));
    EXPECT_EQ(_allFinished, 1);
}

TEST_F(JobManagerFixture, UnregisteredDependencyReleasesItsDependants)
{
    // A work of -1 keeps this job running forever, so only unregistering it can free the other.
    FakeJob* stuck = Job("Stuck", -1);
    FakeJob* waiting = Job("Waiting");
    _manager.RegisterJob(stuck, true);
    _manager.RegisterJob(waiting, true);
    _manager.AddDependency(waiting, stuck);
    for (int i = 0; i < 3; ++i)
        _manager.UpdateJobs();
    EXPECT_EQ(_manager.GetJobState(waiting), EJobState::WAITING_TO_START);

    _manager.UnregisterJob(stuck);
    EXPECT_FALSE(_manager.IsRegistered(stuck));
    // One update is enough for the freed job to start, do its single step and finish. The stuck
    // job no longer counts, so the all-finished report comes as well.
    _manager.UpdateJobs();
    EXPECT_EQ(_manager.GetJobState(waiting), EJobState::FINISHED);
    EXPECT_EQ(_allFinished, 1);
}

TEST_F(JobManagerFixture, RemovedDependencyNoLongerHoldsTheJob)
{
    FakeJob* stuck = Job("Stuck", -1);
    FakeJob* waiting = Job("Waiting");
    _manager.RegisterJob(stuck, true);
    _manager.RegisterJob(waiting, true);
    _manager.AddDependency(waiting, stuck);
    _manager.UpdateJobs();
    // Only the link is removed. The stuck job stays registered and running, and the waiting job
    // runs through in the next update.
    _manager.RemoveDependency(waiting, stuck);
    _manager.UpdateJobs();
    EXPECT_EQ(_manager.GetJobState(waiting), EJobState::FINISHED);
    EXPECT_EQ(_manager.GetJobState(stuck), EJobState::RUNNING);
}

/* STARTING */

TEST_F(JobManagerFixture, RefusedStartIsAskedAgainOnEveryUpdate)
{
    FakeJob* job = Job("A");
    job->_refusals = 2;
    int starting = 0;
    // The starting event is raised before each attempt, refused or not: two refusals and one
    // acceptance make three.
    _manager._pOnJobStarting().Add([&](JobManager::IJob&) { ++starting; });
    _manager.RegisterJob(job, true);

    _manager.UpdateJobs();
    _manager.UpdateJobs();
    EXPECT_EQ(_manager.GetJobState(job), EJobState::WAITING_TO_START);
    // The third attempt is accepted, and the job is updated and finishes in that same update.
    _manager.UpdateJobs();
    EXPECT_EQ(_manager.GetJobState(job), EJobState::FINISHED);
    EXPECT_EQ(starting, 3);
    EXPECT_EQ(job->_startCalls, 3);
}

TEST_F(JobManagerFixture, OwnerThatCannotStartJobsStillLetsRunningJobsFinish)
{
    FakeJob* running = Job("Running", 2);
    FakeJob* waiting = Job("Waiting");
    _manager.RegisterJob(running, true);
    _manager.UpdateJobs();
    ASSERT_EQ(_manager.GetJobState(running), EJobState::RUNNING);

    // The owner's answer holds back new starts only. The running job has one update left and takes
    // it; the waiting one is not even asked, so its start count stays 0.
    _owner._canStart = false;
    _manager.RegisterJob(waiting, true);
    _manager.UpdateJobs();
    _manager.UpdateJobs();
    EXPECT_EQ(_manager.GetJobState(running), EJobState::FINISHED);
    EXPECT_EQ(_manager.GetJobState(waiting), EJobState::WAITING_TO_START);
    EXPECT_EQ(waiting->_startCalls, 0);

    _owner._canStart = true;
    EXPECT_EQ(RunUntilFinished(), 1);
}

TEST_F(JobManagerFixture, JobRegisteredButNeverEnabledNeverStarts)
{
    FakeJob* job = Job("A");
    _manager.RegisterJob(job, false);
    // A job counts as unfinished from registration, enabled or not, so a forgotten EnableJob keeps
    // the whole manager unfinished.
    EXPECT_FALSE(_manager._pHasAllJobsFinished());
    for (int i = 0; i < 5; ++i)
        _manager.UpdateJobs();
    EXPECT_EQ(job->_startCalls, 0);
    _manager.EnableJob(job);
    EXPECT_EQ(RunUntilFinished(), 1);
}

TEST_F(JobManagerFixture, JobJustStartedCountsAsUnfinishedInsideTheStartedHandler)
{
    FakeJob* job = Job("A");
    // Starts as true so that the test also fails when the handler is not called at all.
    bool seenAllFinished = true;
    _manager._pOnJobStarted().Add([&](JobManager::IJob&)
                                  { seenAllFinished = _manager._pHasAllJobsFinished(); });
    _manager.RegisterJob(job, true);
    _manager.UpdateJobs();
    EXPECT_FALSE(seenAllFinished);
    EXPECT_TRUE(_manager._pHasAllJobsFinished());
}

/* THE ALL-FINISHED REPORT */

TEST_F(JobManagerFixture, AllFinishedIsRaisedOnceWhenTheLastJobFinishes)
{
    _manager.RegisterJob(Job("A", 1), true);
    _manager.RegisterJob(Job("B", 3), true);
    // A finishes here but B needs three updates, so the report is due in the third. The five
    // updates afterwards must not repeat it.
    _manager.UpdateJobs();
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 0);
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
    for (int i = 0; i < 5; ++i)
        _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
}

TEST_F(JobManagerFixture, AllFinishedIsRaisedWhenEveryJobFinishesInTheFirstUpdate)
{
    // Registered jobs count as unfinished from registration, so finishing them all at once is still a
    // transition to all-finished, and nobody reads "all finished" before anything has run.
    _manager.RegisterJob(Job("A"), true);
    _manager.RegisterJob(Job("B"), true);
    EXPECT_FALSE(_manager._pHasAllJobsFinished());
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
}

TEST_F(JobManagerFixture, AllFinishedIsNotRaisedWithoutJobs)
{
    // An empty manager answers that all jobs are finished, but the event marks a change from
    // unfinished to finished, and there has been none.
    for (int i = 0; i < 3; ++i)
        _manager.UpdateJobs();
    EXPECT_TRUE(_manager._pHasAllJobsFinished());
    EXPECT_EQ(_allFinished, 0);
}

TEST_F(JobManagerFixture, AllFinishedIsRaisedAgainForJobsRegisteredAfterwards)
{
    _manager.RegisterJob(Job("A"), true);
    _manager.UpdateJobs();
    // Registering B makes the manager unfinished again. B needs two updates, so the second report
    // comes with the second of them and not with the first.
    _manager.RegisterJob(Job("B", 2), true);
    EXPECT_FALSE(_manager._pHasAllJobsFinished());
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 2);
}

TEST_F(JobManagerFixture, AllFinishedIsRaisedWhenTheLastUnfinishedJobIsUnregistered)
{
    FakeJob* stuck = Job("Stuck", -1);
    _manager.RegisterJob(Job("A"), true);
    _manager.RegisterJob(stuck, true);
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 0);
    _manager.UnregisterJob(stuck);
    // The answer changes as soon as the job is unregistered. The event is checked after the
    // following update, although no job finishes in it.
    EXPECT_TRUE(_manager._pHasAllJobsFinished());
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
}

TEST_F(JobManagerFixture, JobRegisteredByTheLastFinishHandlerDelaysAllFinished)
{
    FakeJob* late = Job("Late");
    // The new job is added while A's finish is being reported, before the manager has decided
    // whether everything is done. It counts as unfinished at once and so holds the report back,
    // though it gets its own first visit only in the next update.
    _manager._pOnJobFinished().Add(
        [&](JobManager::IJob& job)
        {
            if (job._pName() == "A")
                _manager.RegisterJob(late, true);
        });
    _manager.RegisterJob(Job("A"), true);
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 0);
    EXPECT_EQ(_manager.GetJobState(late), EJobState::WAITING_TO_START)
        << "not visited in the update that added it";
    _manager.UpdateJobs();
    EXPECT_EQ(_allFinished, 1);
}

/* CHANGES FROM INSIDE AN UPDATE */

TEST_F(JobManagerFixture, HandlerMayUnregisterJobsDuringTheUpdate)
{
    FakeJob* a = Job("A");
    FakeJob* b = Job("B");
    FakeJob* c = Job("C");
    _manager.RegisterJob(a, true);
    _manager.RegisterJob(b, true);
    _manager.RegisterJob(c, true);
    _manager.AddDependency(c, b);
    _manager._pOnJobFinished().Add(
        [&](JobManager::IJob& job)
        {
            if (&job == a)
            {
                // Unregistering comes before the erase, since the manager still holds a pointer to
                // the job. After this the running update may not touch B, although it was
                // registered between A and C.
                _manager.UnregisterJob(b);
                _jobs.erase("B"); // the job is gone for good
            }
        });
    // C depended on B, so losing B releases it in time to start and finish in this same update.
    EXPECT_EQ(RunUntilFinished(), 1);
    EXPECT_EQ(Index("start B"), -1);
    EXPECT_EQ(_allFinished, 1);
}

TEST_F(JobManagerFixture, UpdateFromInsideAnUpdateIsRefused)
{
    KfTest::LogCapture log;
    // The handler runs inside UpdateJobs, so this call is nested. If it were carried out, the job
    // could be updated more than once; the count of 1 shows that it was not.
    _manager._pOnJobStarted().Add([&](JobManager::IJob&) { _manager.UpdateJobs(); });
    FakeJob* job = Job("A");
    _manager.RegisterJob(job, true);
    _manager.UpdateJobs();
    EXPECT_EQ(job->_updates, 1);
    EXPECT_EQ(log.Count("[JobManager:Owner] UpdateJobs called from inside an update; ignored"), 1);
}

/* BAD INPUT */

struct CycleCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> dependencies; // the last one closes the cycle
    // The expected piece of the error message, naming the jobs along the cycle.
    const char* cycleText;
};

void PrintTo(const CycleCase& cycle, std::ostream* os)
{
    *os << cycle.name;
}

// Combines the manager fixture with a parameter, as DependencyOrderTest does.
class CycleTest : public JobManagerFixture, public ::testing::WithParamInterface<CycleCase>
{
};

TEST_P(CycleTest, DependencyClosingACycleIsRefusedWithOneErrorAndTheJobsStillRun)
{
    KfTest::LogCapture log;
    const CycleCase& cycle = GetParam();
    for (const auto& [job, dep] : cycle.dependencies)
    {
        // A job that occurs in several pairs is registered several times; the repeats must not
        // make it run or count twice.
        _manager.RegisterJob(Job(job), true);
        _manager.RegisterJob(Job(dep), true);
    }
    for (std::size_t i = 0; i < cycle.dependencies.size(); ++i)
    {
        const auto& [job, dep] = cycle.dependencies[i];
        // Only the last link is refused. The earlier ones stay, which leaves a graph without a
        // cycle that can run to its end.
        const bool closesCycle = i + 1 == cycle.dependencies.size();
        EXPECT_EQ(_manager.AddDependency(Job(job), Job(dep)), !closesCycle) << job << " on " << dep;
    }
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count(cycle.cycleText), 1) << log.Dump();

    // RunUntilFinished gives -1 when its limit is reached, so a positive number means that no job
    // was left waiting on the refused link.
    EXPECT_GT(RunUntilFinished(), 0);
    EXPECT_EQ(_allFinished, 1);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
}

// The text starts at the job whose new dependency was refused and follows what each one waits for.
// With A waiting for B and B for C, adding C on A gives 'C' -> 'A' -> 'B' -> 'C'. In the diamond D
// waits for both B and C, and one path, through B, is named.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CycleTest,
    ::testing::Values(
        CycleCase{"Self", {{"A", "A"}}, "the cycle 'A' -> 'A'"},
        CycleCase{"Two", {{"A", "B"}, {"B", "A"}}, "the cycle 'B' -> 'A' -> 'B'"},
        CycleCase{"Three", {{"A", "B"}, {"B", "C"}, {"C", "A"}}, "the cycle 'C' -> 'A' -> 'B' -> 'C'"},
        CycleCase{"ThroughDiamond",
                  {{"B", "A"}, {"C", "A"}, {"D", "B"}, {"D", "C"}, {"A", "D"}},
                  "the cycle 'A' -> 'D' -> 'B' -> 'A'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobManagerFixture, DependencyOnAJobThatNeverComesIsReportedOnceAndHangsNothing)
{
    KfTest::LogCapture log;
    // The warning is due once a job has been unfinished for this many updates, so the first four
    // must stay quiet.
    _manager._pStallWarningUpdates(5);
    FakeJob* waiting = Job("Waiting");
    FakeJob* other = Job("Other", 2);
    _manager.RegisterJob(waiting, true);
    _manager.RegisterJob(other, true);
    // The job that waits has to be registered already, but the one it waits for is registered by
    // this call if needed, without being enabled.
    ASSERT_TRUE(_manager.AddDependency(waiting, Job("Ghost"))); // registered, never enabled

    for (int i = 0; i < 4; ++i)
        _manager.UpdateJobs();
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 0) << log.Dump();
    for (int i = 0; i < 20; ++i)
        _manager.UpdateJobs();

    EXPECT_EQ(waiting->_startCalls, 0);
    EXPECT_FALSE(_manager._pHasAllJobsFinished());
    EXPECT_EQ(_allFinished, 0);
    EXPECT_EQ(_manager.GetJobState(other), EJobState::FINISHED);
    // The message names the job at the root of the stall and lists who waits for it. The waiting
    // job gets no warning of its own, and the 19 updates after the fifth add nothing.
    ASSERT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    EXPECT_EQ(log.Lines()[0].text, "[JobManager:Owner] 'Ghost' has not finished after 5 updates (never "
                                   "enabled); waiting on it: 'Waiting'");
}

TEST_F(JobManagerFixture, StalledRunningJobIsReportedButNotTheJobsWaitingForIt)
{
    KfTest::LogCapture log;
    // The ten updates below go well past this limit, so a warning for X or Y, or a repeated one
    // for Stuck, would show up in the count.
    _manager._pStallWarningUpdates(3);
    _manager.RegisterJob(Job("Stuck", -1), true);
    for (const char* name : {"X", "Y"})
    {
        _manager.RegisterJob(Job(name), true);
        _manager.AddDependency(Job(name), Job("Stuck"));
    }
    for (int i = 0; i < 10; ++i)
        _manager.UpdateJobs();
    ASSERT_EQ(log.Count(Orvel::LogType::Warning), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("'Stuck' has not finished after 3 updates (running); waiting on it: 'X', 'Y'"));
}

TEST_F(JobManagerFixture, NullAndUnregisteredInputChangesNothing)
{
    KfTest::LogCapture log;
    FakeJob* a = Job("A");
    FakeJob* outsider = Job("Outsider");
    // A null job must not be stored: it could not finish, and the single update expected further
    // down would not be enough.
    _manager.RegisterJob(nullptr, true);
    _manager.RegisterJob(a, true);
    EXPECT_FALSE(_manager.AddDependency(nullptr, a));
    EXPECT_FALSE(_manager.AddDependency(a, nullptr));
    // An unregistered job cannot be given a dependency, and the attempt does not register it. This
    // differs from the other side of the link, where an unregistered dependency is taken in.
    EXPECT_FALSE(_manager.AddDependency(outsider, a));
    EXPECT_EQ(log.Count("[JobManager:Owner] Cannot add a dependency to 'Outsider': it is not registered"), 1);
    EXPECT_FALSE(_manager.IsRegistered(outsider));
    // These three calls are given a job the manager does not know. They must neither add it nor
    // disturb A, which still finishes in one update.
    _manager.UnregisterJob(outsider);
    _manager.RemoveDependency(a, outsider);
    _manager.EnableJob(outsider);
    EXPECT_EQ(RunUntilFinished(), 1);
    EXPECT_FALSE(_manager.IsRegistered(outsider));
}

TEST(JobManagerWithoutOwner, NamesItselfAndStartsJobs)
{
    KfTest::LogCapture log;
    std::vector<std::string> trace;
    FakeJob job("A", trace, -1);
    JobManager manager;
    // With a limit of 1 the job, which does not finish, is reported in its first update.
    manager._pStallWarningUpdates(1);
    manager.RegisterJob(&job, true);
    // Without an owner there is nobody to ask for permission, so the job starts. Messages then
    // carry "[no owner]" where the owner's name would stand, and "nothing" where no job waits.
    manager.UpdateJobs();
    EXPECT_EQ(manager.GetJobState(&job), EJobState::RUNNING);
    EXPECT_TRUE(log.Contains(
        "[JobManager:[no owner]] 'A' has not finished after 1 updates (running); waiting on it: nothing"))
        << log.Dump();
}
} // namespace
