#include "devtools/profiler/MainProfiler.h"

ORVEL_REGISTER_TYPE(KorvaEngine::MainProfiler, KorvaEngine::DebugProfilerBase) {}

namespace KorvaEngine
{

MainProfiler* MainProfiler::_instance = nullptr;

MainProfiler* MainProfiler::_pInstance()
{
    if (_instance)
        return _instance;
    if (EnsureInstance(_instance, "KorvaEngine.MainProfiler"))
        _instance->scene().KeepAcrossLoads(&_instance->gameObject());
    return _instance;
}

// Both the hook and the destructor forget the instance, so no path leaves a dangling pointer behind.
MainProfiler::~MainProfiler()
{
    if (_instance == this)
        _instance = nullptr;
}

void MainProfiler::OnEnabled()
{
    if (DebugProfiler* profiler = _pProfiler())
    {
        // Sections a disabled run left open are dropped; the engine's phases begin from the next frame.
        profiler->Reset();
        _engineHook = std::make_unique<EngineProfileHook>(*profiler);
    }
}

void MainProfiler::OnDisabled()
{
    _engineHook.reset();
}

void MainProfiler::OnDestroyed()
{
    _engineHook.reset();
    if (_instance == this)
        _instance = nullptr;
}

} // namespace KorvaEngine
