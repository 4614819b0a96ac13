#pragma once
// A hook through which a profiler outside the engine times the engine's frame phases. The engine calls
// Begin and End around each phase of its step; both do nothing while no hooks are installed (one test
// of a pointer) and never allocate. Labels are texts that live as long as the program.
//
// Installed hooks take effect at the start of the next frame, so a phase never begins under one set of
// hooks and ends under another. Withdrawn hooks stop at once, since what they point to may be going
// away. Main thread only.

namespace Orvel
{

struct FrameProfileHooks
{
    void (*begin)(void* user, const char* label) = nullptr;
    void (*end)(void* user) = nullptr;
    void* user = nullptr;

    bool IsSet() const { return begin != nullptr && end != nullptr; }
    bool operator==(const FrameProfileHooks&) const = default;
};

class FrameProfile
{
public:
    /// Installs hooks for the frames to come (empty hooks remove them); returns the hooks they replace,
    /// so an installer can chain to them and put them back.
    static FrameProfileHooks Install(const FrameProfileHooks& hooks);
    /// Stops hooks at once, wherever they are in effect or installed, putting replacement in their place
    /// (the hooks they chained to, say).
    static void Withdraw(const FrameProfileHooks& hooks, const FrameProfileHooks& replacement);
    /// The hooks in effect this frame.
    static const FrameProfileHooks& Active() { return s_active; }
    /// Makes the installed hooks the active ones; called by the engine between frames.
    static void ApplyInstalled() { s_active = s_installed; }

    static void Begin(const char* label)
    {
        if (s_active.begin)
            s_active.begin(s_active.user, label);
    }
    static void End()
    {
        if (s_active.end)
            s_active.end(s_active.user);
    }

private:
    inline static FrameProfileHooks s_active{};
    inline static FrameProfileHooks s_installed{};
};

/// Times the rest of a block as one phase.
class FrameProfileScope
{
public:
    explicit FrameProfileScope(const char* label) { FrameProfile::Begin(label); }
    ~FrameProfileScope() { FrameProfile::End(); }
    FrameProfileScope(const FrameProfileScope&) = delete;
    FrameProfileScope& operator=(const FrameProfileScope&) = delete;
};

} // namespace Orvel
