#pragma once
// The application-wide profiler that the debug menu switches on. Made on first use on its own scene
// object, kept across scene loads, disabled until something activates it.

#include "devtools/profiler/DebugProfilerBase.h"

namespace KorvaEngine
{

class MainProfiler : public DebugProfilerBase
{
    ORVEL_REFLECT(MainProfiler)
public:
    /// The instance, made on first use (none without a current scene).
    static MainProfiler* _pInstance();

    ~MainProfiler() override;
    void OnDestroyed() override;

private:
    static MainProfiler* _instance;
};

} // namespace KorvaEngine
