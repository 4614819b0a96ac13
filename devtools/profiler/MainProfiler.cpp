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

void MainProfiler::OnDestroyed()
{
    if (_instance == this)
        _instance = nullptr;
}

} // namespace KorvaEngine
