#pragma once
// The render quality levels: a fixed list of named levels from the cheapest to the finest, and the one in
// use. A level sets how much the renderer draws: the particles drawn per camera and frame (all systems
// together; the rest are still simulated) and whether fog is applied. The level is process-wide and starts
// at the finest, which draws everything. Main thread only.

#include <span>

namespace Orvel
{

struct QualityLevel
{
    const char* name = "";
    /// Particles drawn per camera and frame at most, all particle systems together.
    int particleBudget = 0;
    bool fog = true;
};

class QualitySettings
{
public:
    static constexpr const char* LOG_TAG = "[QualitySettings] ";

    /// Every level, cheapest first.
    static std::span<const QualityLevel> Levels();
    static int LevelCount() { return static_cast<int>(Levels().size()); }
    /// The index of the level in use.
    static int GetQualityLevel();
    static const QualityLevel& Current();
    /// Switches to the level of that index; false with a warning line, and the level unchanged, when there
    /// is no such level.
    static bool SetQualityLevel(int index);
};

} // namespace Orvel
