/*
 * Supplies pooled memory for coroutine frames and records what a suspended routine is waiting for.
 * Each co_await passes through an await_transform overload that stores the wait kind and its data
 * in the promise and then suspends. Nothing here resumes a routine; that is up to whatever reads
 * the promise.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace Orvel
{
namespace
{
// Free lists of routine frames by size class (64-byte steps up to 2 KiB); larger frames use the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;
std::vector<void*>& FreeList(std::size_t cls)
{
    // Never destroyed: frames may be returned during static destruction, and the blocks stay reachable.
    static auto* lists = new std::vector<void*>[kClasses];
    return lists[cls];
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    // Rounds up to whole steps: 100 bytes is class 2, a 128-byte block. Class 31, 1984 bytes, is
    // the largest one pooled.
    const std::size_t cls = (size + kStep - 1) / kStep;
    if (cls < kClasses)
    {
        auto& list = FreeList(cls);
        if (!list.empty())
        {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(cls* kStep);
    }
    return ::operator new(size);
}

// The size must be the one given to new, or the block lands in the wrong class's list.
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept
{
    const std::size_t cls = (size + kStep - 1) / kStep;
    if (cls < kClasses)
    {
        FreeList(cls).push_back(p);
        return;
    }
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() noexcept
{
    LogError("Routine: an exception escaped a routine; the routine stops");
    wait = WaitKind::None;
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w)
{
    wait = WaitKind::ScaledTime;
    until = Time::time() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w)
{
    wait = WaitKind::RealTime;
    until = Time::unscaledTime() + static_cast<double>(w.seconds);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame)
{
    wait = WaitKind::NextFrame;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w)
{
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& childRoutine)
{
    wait = WaitKind::Child;
    // Release empties childRoutine, so its destructor no longer destroys the frame. An empty
    // routine leaves child null with the wait still set to Child.
    child = childRoutine.Release();
    if (child)
        child.promise().parent = Handle::from_promise(*this);
    return {};
}

} // namespace Orvel
