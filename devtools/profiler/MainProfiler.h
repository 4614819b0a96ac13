#pragma once
// The application-wide profiler that the debug menu switches on. Made on first use on its own scene
// object, kept across scene loads, disabled until something activates it. While enabled it shows the
// engine's frame phases (input, fixed update, update, routines, late update, render) as its sections.

#include "devtools/profiler/DebugProfilerBase.h"
#include "devtools/profiler/EngineProfileHook.h"

#include <memory>

namespace KorvaEngine
{

class MainProfiler : public DebugProfilerBase
{
    ORVEL_REFLECT(MainProfiler)
public:
    /// The instance, made on first use (none without a current scene).
    static MainProfiler* _pInstance();

    ~MainProfiler() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnGuiPass() override;
    void OnDestroyed() override;

private:
    static MainProfiler* _instance;
    std::unique_ptr<EngineProfileHook> _engineHook;
};

} // namespace KorvaEngine
