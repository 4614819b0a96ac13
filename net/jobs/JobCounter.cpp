#include "net/jobs/JobCounter.h"

#include <utility>

namespace KorvaEngine
{

JobCounter::JobCounter(Action onEnd) : _onEnd(std::move(onEnd)) {}

JobCounter::JobCounter(Action onBegin, Action onEnd) : _onBegin(std::move(onBegin)), _onEnd(std::move(onEnd))
{
}

void JobCounter::BeginJob(Action onEnd)
{
    if (_count == 0)
    {
        _onNextEnd.clear();
        if (_onBegin)
            _onBegin();
    }
    if (onEnd)
        _onNextEnd.push_back(std::move(onEnd));
    ++_count;
}

void JobCounter::EndJob()
{
    if (_count <= 0)
        return;
    --_count;
    if (_count != 0)
        return;
    // Both are taken before anything runs: an action that begins a new job keeps the end action it adds,
    // and an action may release the counter itself.
    std::vector<Action> nextEnd;
    nextEnd.swap(_onNextEnd);
    const Action onEnd = _onEnd;
    for (const Action& action : nextEnd)
        action();
    if (onEnd)
        onEnd();
}

} // namespace KorvaEngine
