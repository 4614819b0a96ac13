#pragma once
// The scene's timetable: delayed calls by method name, routines and timed destroys. Each waits in a
// queue ordered by due time (scaled clock; routines waiting on the unscaled clock have their own queue,
// routines waiting for the next frame or a condition a list looked at every frame), so a frame touches
// only what is due.
//
// Lifetime rules: a routine stopped (StopRoutine, StopAllRoutines, its component destroyed) while it
// runs is only flagged; its frame is freed once the resume returns, never from inside itself. Delayed
// calls and routines are linked to their component, so stopping or forgetting one component's work
// costs only that work. Main thread only.

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvel
{
class Component;
class GameObject;
class Scene;
struct MethodInfo;

class Scheduler
{
public:
    Scheduler() = default;
    /// Frees the frames of every routine still held.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Delayed calls.
    /// Calls method on owner at due (scaled clock), then every rate seconds when rate > 0.
    void AddInvoke(Component& owner, const MethodInfo& method, double due, float rate);
    /// Cancels owner's calls of method (every call when all).
    void CancelInvokes(Component& owner, std::string_view method, bool all);
    /// Whether owner has a call of method waiting (any call when method is empty).
    bool HasInvoke(const Component& owner, std::string_view method) const;
    /// Makes the calls that are due; an owner whose object is inactive keeps its call for later.
    void RunDelayedCalls(double now);

    // Routines.
    /// Takes the routine and runs it to its first suspension; its id, or 0 when it finished (or was
    /// stopped) at once.
    std::uint64_t StartRoutine(Component& owner, Routine::Handle routine);
    /// Stops owner's routine with this id (every routine of owner when all).
    void StopRoutines(Component& owner, std::uint64_t id, bool all);
    /// Resumes the routines that are due, in the order they were started. Routines of destroyed or
    /// inactive owners are dropped.
    void RunRoutines(double now, double realNow);

    // Timed destroys.
    /// Destroys the object (at the end of the frame it falls due in) at due on the scaled clock.
    void DestroyAfter(GameObject& object, double due);
    /// Marks for destruction every object whose time has come.
    void RunTimedDestroys(double now, Scene& scene);

    /// Cancels every delayed call and stops every routine of a component that goes away.
    void Forget(Component& owner);

    /// Live routines (running or waiting).
    std::size_t RoutineCount() const { return _routineCount; }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    enum class Kind : std::uint8_t
    {
        Free,
        Invoke,
        Routine,
        Destroy,
    };

    struct Task
    {
        Kind kind = Kind::Free;
        std::uint32_t generation = 1;
        // Invoke and Routine: the owner, and the links of the owner's list of tasks.
        Ref<Component> owner;
        std::uint32_t prevOfOwner = kNone;
        std::uint32_t nextOfOwner = kNone;
        bool linked = false;
        // Invoke.
        const MethodInfo* method = nullptr;
        double due = 0.0;
        float rate = 0.0f;
        // Routine: the innermost frame (the one that resumes next).
        Routine::Handle current;
        std::uint64_t id = 0;
        bool running = false;
        bool stopped = false;
        // Destroy.
        Ref<GameObject> object;
        // Free.
        std::uint32_t nextFree = kNone;
    };

    /// A reference to a task as of one generation (a freed and reused slot does not match).
    struct TaskRef
    {
        std::uint32_t slot = kNone;
        std::uint32_t generation = 0;
        std::uint64_t order = 0;
    };

    /// A min-queue of tasks by due time, ties in the order queued. Entries of freed tasks stay until
    /// they reach the front or the queue is rebuilt.
    class DueQueue
    {
    public:
        void Push(double due, std::uint64_t order, TaskRef task);
        bool HasDue(double now) const { return !_heap.empty() && _heap.front().due <= now; }
        TaskRef Pop();
        std::size_t Size() const { return _heap.size(); }
        template <typename Live> void DropStale(Live&& live);

    private:
        struct Item
        {
            double due;
            std::uint64_t order;
            TaskRef task;
        };
        static bool Later(const Item& a, const Item& b)
        {
            return a.due > b.due || (a.due == b.due && a.order > b.order);
        }
        std::vector<Item> _heap;
    };

    std::uint32_t Allocate(Kind kind);
    void Release(std::uint32_t slot);
    bool Matches(const TaskRef& ref) const;
    TaskRef RefTo(std::uint32_t slot, std::uint64_t order) const
    {
        return {slot, _tasks[slot].generation, order};
    }
    void Link(std::uint32_t slot, Component& owner);
    void Unlink(std::uint32_t slot);
    /// Stops one routine: frees it now, or flags it when it is running.
    void Stop(std::uint32_t slot);
    /// Runs the routine from its innermost frame until it suspends; false when it ended or was stopped
    /// (the task is freed then).
    bool Resume(std::uint32_t slot);
    /// Queues a suspended routine by what it waits for.
    void Schedule(std::uint32_t slot);
    void FreeStopped();
    void NoteStale();
    static void DestroyFrames(Routine::Handle innermost);

    std::vector<Task> _tasks;
    std::uint32_t _firstFree = kNone;
    DueQueue _invokes;
    DueQueue _destroys;
    DueQueue _scaledRoutines;
    DueQueue _realtimeRoutines;
    std::vector<TaskRef> _everyFrame;
    std::vector<TaskRef> _readyCalls;
    std::vector<TaskRef> _readyRoutines;
    std::vector<std::uint32_t> _toFree;
    std::uint64_t _nextOrder = 1;
    std::uint64_t _nextRoutineId = 1;
    std::size_t _routineCount = 0;
    std::size_t _stale = 0;
    bool _runningCalls = false;
    bool _runningRoutines = false;
    bool _freeing = false;
};

} // namespace Orvel
