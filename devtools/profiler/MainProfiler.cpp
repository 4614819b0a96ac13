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

void MainProfiler::OnDestroyed()
{
    if (_instance == this)
        _instance = nullptr;
}

} // namespace KorvaEngine
