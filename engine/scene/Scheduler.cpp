/*
 * Runs delayed calls, routines and timed destroys from one table of reusable task slots. Queues
 * hold only references to slots, so cancelling a task frees its slot at once and leaves a stale
 * reference behind, which is recognised by its generation when it comes up. Invoke and routine
 * tasks are also chained in a list that starts in the owning component, which is how cancelling
 * finds them. The Run methods first collect what is due and then run it, because the code they
 * call may add, stop or destroy tasks meanwhile. A Task reference must not be held across such a
 * call or across Allocate, since the table can grow.
 */
#include "engine/scene/Scheduler.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Orvel
{

// ---------------------------------------------------------------------------------------------------------
// DueQueue

void Scheduler::DueQueue::Push(double due, std::uint64_t order, TaskRef task)
{
    _heap.push_back({due, order, task});
    std::push_heap(_heap.begin(), _heap.end(), Later);
}

// The queue must not be empty; callers test HasDue first. pop_heap moves the top entry to the
// back, where it is read before being removed.
Scheduler::TaskRef Scheduler::DueQueue::Pop()
{
    std::pop_heap(_heap.begin(), _heap.end(), Later);
    const TaskRef task = _heap.back().task;
    _heap.pop_back();
    return task;
}

template <typename Live> void Scheduler::DueQueue::DropStale(Live&& live)
{
    std::erase_if(_heap, [&](const Item& item) { return !live(item.task); });
    // Erasing from the middle breaks the heap order, so it is rebuilt before the next Push or Pop.
    std::make_heap(_heap.begin(), _heap.end(), Later);
}

// ---------------------------------------------------------------------------------------------------------
// Tasks

Scheduler::~Scheduler()
{
    // Coroutine frames are owned through raw handles, so a routine still suspended here would leak
    // without an explicit destroy.
    for (Task& task : _tasks)
        if (task.kind == Kind::Routine && task.current)
        {
            DestroyFrames(task.current);
            task.current = {};
        }
}

// Takes the most recently freed slot, or grows the table when there is none. The generation
// survives the reset, so references to the slot's earlier use keep failing Matches.
std::uint32_t Scheduler::Allocate(Kind kind)
{
    std::uint32_t slot;
    if (_firstFree != kNone)
    {
        slot = _firstFree;
        _firstFree = _tasks[slot].nextFree;
    }
    else
    {
        slot = static_cast<std::uint32_t>(_tasks.size());
        _tasks.emplace_back();
    }
    Task& task = _tasks[slot];
    const std::uint32_t generation = task.generation;
    task = Task{};
    task.generation = generation;
    task.kind = kind;
    if (kind == Kind::Routine)
        ++_routineCount;
    return slot;
}

void Scheduler::Release(std::uint32_t slot)
{
    // Must come before the reset below, which wipes the links and the owner that Unlink needs.
    Unlink(slot);
    Task& task = _tasks[slot];
    if (task.kind == Kind::Routine)
        --_routineCount;
    const std::uint32_t generation = task.generation + 1;
    task = Task{};
    // Raising the generation invalidates every reference made so far: after slot 5 goes from
    // generation 3 to 4, a queued reference with 3 no longer matches. A counter that wraps to 0
    // restarts at 1.
    task.generation = generation == 0 ? 1 : generation;
    task.nextFree = _firstFree;
    _firstFree = slot;
}

bool Scheduler::Matches(const TaskRef& ref) const
{
    return ref.slot < _tasks.size() && _tasks[ref.slot].generation == ref.generation &&
           _tasks[ref.slot].kind != Kind::Free;
}

// Inserts at the head, so an owner's list runs from its newest task to its oldest.
void Scheduler::Link(std::uint32_t slot, Component& owner)
{
    Task& task = _tasks[slot];
    task.owner = Ref<Component>(&owner);
    task.prevOfOwner = kNone;
    task.nextOfOwner = owner._firstTask;
    if (owner._firstTask != kNone)
        _tasks[owner._firstTask].prevOfOwner = slot;
    owner._firstTask = slot;
    task.linked = true;
}

// Does nothing the second time, which matters for a stopped routine: Stop unlinks it and Release
// calls this again later. If the task heads the list and its owner is gone, there is no head left
// to update.
void Scheduler::Unlink(std::uint32_t slot)
{
    Task& task = _tasks[slot];
    if (!task.linked)
        return;
    task.linked = false;
    if (task.prevOfOwner != kNone)
        _tasks[task.prevOfOwner].nextOfOwner = task.nextOfOwner;
    else if (Component* owner = task.owner.Get())
        owner->_firstTask = task.nextOfOwner;
    if (task.nextOfOwner != kNone)
        _tasks[task.nextOfOwner].prevOfOwner = task.prevOfOwner;
    task.prevOfOwner = task.nextOfOwner = kNone;
}

void Scheduler::NoteStale()
{
    // Cancelled entries leave their queue when they fall due; rebuild when they outnumber the live ones.
    if (++_stale < 256 || _stale * 2 < _invokes.Size() + _scaledRoutines.Size() + _realtimeRoutines.Size())
        return;
    // With 256 stale entries, a total of 600 queued is left alone (512 < 600), while a total of
    // 512 is rebuilt. The scan costs time in proportion to the queues, so it is done rarely.
    const auto live = [this](const TaskRef& ref) { return Matches(ref); };
    _invokes.DropStale(live);
    _scaledRoutines.DropStale(live);
    _realtimeRoutines.DropStale(live);
    _stale = 0;
}

void Scheduler::Forget(Component& owner)
{
    CancelInvokes(owner, {}, true);
    StopRoutines(owner, 0, true);
}

// ---------------------------------------------------------------------------------------------------------
// Delayed calls

void Scheduler::AddInvoke(Component& owner, const MethodInfo& method, double due, float rate)
{
    const std::uint32_t slot = Allocate(Kind::Invoke);
    Task& task = _tasks[slot];
    task.method = &method;
    task.due = due;
    task.rate = rate;
    Link(slot, owner);
    const std::uint64_t order = _nextOrder++;
    _invokes.Push(due, order, RefTo(slot, order));
}

void Scheduler::CancelInvokes(Component& owner, std::string_view method, bool all)
{
    for (std::uint32_t slot = owner._firstTask; slot != kNone;)
    {
        // Read before Release, which resets the slot's links.
        const std::uint32_t next = _tasks[slot].nextOfOwner;
        const Task& task = _tasks[slot];
        if (task.kind == Kind::Invoke && (all || task.method->name == method))
        {
            Release(slot);
            NoteStale();
        }
        slot = next;
    }
}

// An empty name matches any delayed call of the owner. A one-shot call is released before it runs,
// so it does not count itself from inside its own method.
bool Scheduler::HasInvoke(const Component& owner, std::string_view method) const
{
    for (std::uint32_t slot = owner._firstTask; slot != kNone; slot = _tasks[slot].nextOfOwner)
    {
        const Task& task = _tasks[slot];
        if (task.kind == Kind::Invoke && (method.empty() || task.method->name == method))
            return true;
    }
    return false;
}

void Scheduler::RunDelayedCalls(double now)
{
    // A nested run would clear the ready list that the outer one is still walking.
    if (_runningCalls)
        return;
    _runningCalls = true;
    // Calls that fall due while these run (added with no delay, or repeating faster than the frame) wait
    // for the next frame.
    _readyCalls.clear();
    while (_invokes.HasDue(now))
        _readyCalls.push_back(_invokes.Pop());
    for (std::size_t i = 0; i < _readyCalls.size(); ++i)
    {
        const TaskRef ref = _readyCalls[i];
        if (!Matches(ref))
        {
            // This reference has left its queue, so it no longer counts as stale. The count can
            // already be 0, because a rebuild resets it while cancelled references still sit in
            // the ready list.
            if (_stale > 0)
                --_stale;
            continue;
        }
        Task& task = _tasks[ref.slot];
        Component* target = task.owner.Get();
        if (!target)
        {
            Release(ref.slot);
            continue;
        }
        if (!target->gameObject().ActiveInHierarchy())
        {
            // A call on an inactive object keeps its due time and is tried again each frame, so an
            // overdue one runs in the first frame the object is active again.
            _invokes.Push(task.due, ref.order, ref);
            continue;
        }
        const MethodInfo* method = task.method;
        if (task.rate > 0.0f)
        {
            // Steps from the due time, not from now, so repeats don't drift. Due at 1.0 with rate
            // 0.5 and a frame at 1.7, it runs once and is next due at 1.5, so it catches up by one
            // call per frame.
            task.due += task.rate;
            _invokes.Push(task.due, ref.order, ref);
        }
        else
            Release(ref.slot);
        // The call may add, cancel or free anything, this task included: nothing of it is read after.
        method->call(target->Type()->fromComponent(target));
    }
    _readyCalls.clear();
    _runningCalls = false;
}

// ---------------------------------------------------------------------------------------------------------
// Routines

void Scheduler::DestroyFrames(Routine::Handle innermost)
{
    // A routine that has just started awaiting another holds a child frame that has not run yet.
    while (innermost && innermost.promise().wait == Routine::WaitKind::Child && innermost.promise().child)
        innermost = innermost.promise().child;
    // Destroys from the innermost frame outwards. The parent handle lives in the promise, inside
    // the frame, so it is read before the frame goes.
    while (innermost)
    {
        Routine::Handle parent = innermost.promise().parent;
        innermost.destroy();
        innermost = parent;
    }
}

// Takes ownership of the frame and runs it at once, up to its first real wait. Returns 0 when
// nothing is left to stop: a null handle, or a routine that finished or was stopped during that
// run.
std::uint64_t Scheduler::StartRoutine(Component& owner, Routine::Handle routine)
{
    if (!routine)
        return 0;
    const std::uint32_t slot = Allocate(Kind::Routine);
    Task& task = _tasks[slot];
    task.current = routine;
    task.id = _nextRoutineId++;
    Link(slot, owner);
    const std::uint64_t id = task.id;
    return Resume(slot) ? id : 0;
}

// Only marks and unlinks; the caller must follow with FreeStopped. A running routine is not queued
// for freeing, because whoever is running it checks the mark once its code returns.
void Scheduler::Stop(std::uint32_t slot)
{
    Task& task = _tasks[slot];
    if (task.stopped)
        return;
    task.stopped = true;
    Unlink(slot);
    if (!task.running)
        _toFree.push_back(slot);
}

void Scheduler::StopRoutines(Component& owner, std::uint64_t id, bool all)
{
    for (std::uint32_t slot = owner._firstTask; slot != kNone;)
    {
        const std::uint32_t next = _tasks[slot].nextOfOwner;
        const Task& task = _tasks[slot];
        if (task.kind == Kind::Routine && (all || task.id == id))
            Stop(slot);
        slot = next;
    }
    // Freed only after the walk, since destructors of frame locals may change the list being
    // walked.
    FreeStopped();
}

void Scheduler::FreeStopped()
{
    // Destroying a frame runs the destructors of its locals, which may stop more routines: one loop
    // frees them all, and never a frame that is running.
    if (_freeing)
        return;
    _freeing = true;
    while (!_toFree.empty())
    {
        const std::uint32_t slot = _toFree.back();
        _toFree.pop_back();
        Task& task = _tasks[slot];
        ORVEL_ASSERT(task.kind == Kind::Routine && task.stopped && !task.running,
                     "a routine freed while it runs or twice");
        // Copied out because Release resets the slot. Releasing first means destructors that call
        // back in find the task already gone.
        Routine::Handle frames = task.current;
        Release(slot);
        NoteStale();
        DestroyFrames(frames);
    }
    _freeing = false;
}

// Runs the routine until it waits, ends or is stopped; true only when it waits and is scheduled
// again. Awaited routines run inside the same call: if A awaits B and B returns without waiting, A
// continues at once, in the same frame.
bool Scheduler::Resume(std::uint32_t slot)
{
    Routine::Handle current = _tasks[slot].current;
    _tasks[slot].running = true;
    for (;;)
    {
        current.resume();
        // The resume may have started routines (the task table may have moved): index again.
        Task& task = _tasks[slot];
        // The routine was stopped by its own code. No queue holds a reference to it while it runs,
        // so nothing is counted as stale.
        if (task.stopped)
        {
            task.running = false;
            task.current = {};
            Release(slot);
            DestroyFrames(current);
            FreeStopped();
            return false;
        }
        Routine::promise_type& promise = current.promise();
        if (!current.done())
        {
            if (promise.wait == Routine::WaitKind::Child && promise.child)
            {
                current = promise.child;
                continue;
            }
            // Remembers the innermost routine, so the next resume continues there and not in the
            // one that awaits it.
            task.current = current;
            task.running = false;
            Schedule(slot);
            return true;
        }
        // Finished: hand control back to the routine that awaited this one.
        Routine::Handle parent = promise.parent;
        current.destroy();
        if (!parent)
        {
            task.running = false;
            task.current = {};
            Release(slot);
            return false;
        }
        // The parent's wait kind is still Child, so a leftover handle would lead DestroyFrames
        // into the frame just destroyed if the parent is stopped before its next wait.
        parent.promise().child = {};
        current = parent;
    }
}

void Scheduler::Schedule(std::uint32_t slot)
{
    Task& task = _tasks[slot];
    const Routine::promise_type& promise = task.current.promise();
    // The routine's id serves as its order through all its waits, unlike delayed calls, which draw
    // from their own counter.
    const TaskRef ref = RefTo(slot, task.id);
    switch (promise.wait)
    {
    case Routine::WaitKind::ScaledTime:
        _scaledRoutines.Push(promise.until, task.id, ref);
        break;
    case Routine::WaitKind::RealTime:
        _realtimeRoutines.Push(promise.until, task.id, ref);
        break;
    default:
        // Next frame, a condition, or a routine awaited that could not start: looked at every frame.
        _everyFrame.push_back(ref);
        break;
    }
}

void Scheduler::RunRoutines(double now, double realNow)
{
    if (_runningRoutines)
        return;
    _runningRoutines = true;
    FreeStopped();
    // What is due now; routines started or rescheduled while these run wait for the next frame.
    _readyRoutines.clear();
    _readyRoutines.swap(_everyFrame);
    while (_scaledRoutines.HasDue(now))
        _readyRoutines.push_back(_scaledRoutines.Pop());
    while (_realtimeRoutines.HasDue(realNow))
        _readyRoutines.push_back(_realtimeRoutines.Pop());
    // Merges the three sources into starting order: routine 3 waiting for the next frame runs
    // before routine 7 whose timer ended, however early that timer was due.
    std::sort(_readyRoutines.begin(), _readyRoutines.end(),
              [](const TaskRef& a, const TaskRef& b) { return a.order < b.order; });
    for (std::size_t i = 0; i < _readyRoutines.size(); ++i)
    {
        const TaskRef ref = _readyRoutines[i];
        if (!Matches(ref) || _tasks[ref.slot].kind != Kind::Routine || _tasks[ref.slot].stopped)
        {
            if (_stale > 0)
                --_stale;
            continue;
        }
        Component* owner = _tasks[ref.slot].owner.Get();
        // Unlike a delayed call, which waits for its object to become active, a routine that comes
        // up on an inactive object is stopped for good.
        if (!owner || !owner->gameObject().ActiveInHierarchy())
        {
            Stop(ref.slot);
            FreeStopped();
            continue;
        }
        // This reference points into the coroutine frame and stays valid if the task table grows,
        // whereas the task itself is indexed afresh after the condition has run.
        Routine::promise_type& promise = _tasks[ref.slot].current.promise();
        if (promise.wait == Routine::WaitKind::Condition && promise.condition)
        {
            // The condition is the routine's own code: it may stop the routine or destroy its owner.
            _tasks[ref.slot].running = true;
            const bool met = promise.condition();
            _tasks[ref.slot].running = false;
            // While running was set, Stop left the frame alone, as the condition being called is
            // stored in it. Queuing it for freeing therefore falls to this branch.
            if (_tasks[ref.slot].stopped)
            {
                _toFree.push_back(ref.slot);
                FreeStopped();
                continue;
            }
            if (!met)
            {
                _everyFrame.push_back(ref);
                continue;
            }
        }
        Resume(ref.slot);
    }
    // _readyRoutines was swapped with the every-frame list: keep both buffers' storage.
    _readyRoutines.clear();
    _runningRoutines = false;
}

// ---------------------------------------------------------------------------------------------------------
// Timed destroys

void Scheduler::DestroyAfter(GameObject& object, double due)
{
    // Not linked to any component, so Forget does not cancel it; the handle reads as none if the
    // object is gone by then.
    const std::uint32_t slot = Allocate(Kind::Destroy);
    _tasks[slot].object = Ref<GameObject>(&object);
    const std::uint64_t order = _nextOrder++;
    _destroys.Push(due, order, RefTo(slot, order));
}

void Scheduler::RunTimedDestroys(double now, Scene& scene)
{
    while (_destroys.HasDue(now))
    {
        const TaskRef ref = _destroys.Pop();
        if (!Matches(ref))
            continue;
        GameObject* object = _tasks[ref.slot].object.Get();
        // The slot is freed even when the object is already gone, and before Destroy is called, so
        // nothing of the task is needed afterwards.
        Release(ref.slot);
        if (object)
            scene.Destroy(object);
    }
}

} // namespace Orvel
