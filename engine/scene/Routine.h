#pragma once
// Routines: functions that suspend across frames (C++20 coroutines), owned by a component and resumed
// by the scene after each frame step.
//
//   Orvel::Routine Blink() { for (;;) { Toggle(); co_await Orvel::WaitForSeconds{0.5f}; } }
//   StartRoutine(Blink());
//
// Awaitables: WaitForSeconds (scaled clock), WaitForSecondsRealtime (unscaled clock), NextFrame, WaitUntil
// (a condition tested once per frame), and another Routine (resumes when that one finishes).

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

namespace Orvel
{

struct WaitForSeconds
{
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime
{
    float seconds = 0.0f;
};
struct NextFrame
{
};
struct WaitUntil
{
    std::function<bool()> condition;
};

class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind
    {
        None,
        NextFrame,
        ScaledTime,
        RealTime,
        Condition,
        Child,
    };

    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::function<bool()> condition;
        Handle child;
        Handle parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        struct Suspend
        {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(Routine&& child);

        // Routine frames come from a recycled free list, so starting routines during play does not
        // reach the heap once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() { return std::exchange(_handle, {}); }
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset()
    {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

} // namespace Orvel
