#pragma once
// Counts open asynchronous jobs and runs actions when the count leaves zero and when it returns to it.
// A caller that begins several jobs in a loop begins one extra guard job before the loop and ends it
// after, so the end actions cannot run while jobs are still being begun. The counter is shared by the
// jobs' completion callbacks, so it is neither copied nor moved. Main thread only.

#include <functional>
#include <vector>

namespace KorvaEngine
{

class JobCounter
{
public:
    using Action = std::function<void()>;

    explicit JobCounter(Action onEnd);
    JobCounter(Action onBegin, Action onEnd);
    JobCounter(const JobCounter&) = delete;
    JobCounter& operator=(const JobCounter&) = delete;

    /// Opens a job. When none was open, forgets earlier one-shot end actions and runs the begin action.
    /// `onEnd`, when given, runs once when the count next returns to zero (several accumulate).
    void BeginJob(Action onEnd = {});
    /// Closes a job; does nothing when none is open. When the last one closes, runs the one-shot end
    /// actions (in the order given), then the end action.
    void EndJob();

    bool _pHasJobs() const { return _count > 0; }

private:
    int _count = 0;
    Action _onBegin;
    Action _onEnd;
    std::vector<Action> _onNextEnd;
};

} // namespace KorvaEngine
