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
    // Sections left open when the profiler was switched off in the middle of a frame are dropped.
    DebugProfiler* profiler = _pProfiler();
    if (profiler && profiler->_pRootSection() && profiler->_pCurrSection() != profiler->_pRootSection())
        profiler->Reset();
}

void MainProfiler::OnGuiPass()
{
    DebugProfilerBase::OnGuiPass();
    // The GUI pass lies outside the engine's phases and has just opened a new frame: from the next
    // step on, the phases nest under its root.
    if (!_engineHook && _pProfiler())
        _engineHook = std::make_unique<EngineProfileHook>(*_pProfiler());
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
