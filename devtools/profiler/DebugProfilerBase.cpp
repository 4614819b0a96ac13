/*
 * Ties a DebugProfiler to the life of a component: it is made on creation, its first root is
 * opened on first activation, and each GUI pass ends one measured frame and starts the next.
 */
#include "devtools/profiler/DebugProfilerBase.h"

#include "engine/window/Screen.h"

ORVEL_REGISTER_TYPE(KorvaEngine::DebugProfilerBase, Orvel::Behaviour)
{
    type.Field("_maxSections", &KorvaEngine::DebugProfilerBase::_maxSections);
}

namespace KorvaEngine
{

bool DebugProfilerBase::_pIsEnabled() const
{
    return gameObject().ActiveSelf();
}

void DebugProfilerBase::_pIsEnabled(bool enabled)
{
    gameObject().SetActive(enabled);
}

void DebugProfilerBase::OnCreated()
{
    // The pool size is read here once; a later change of _maxSections does not resize this
    // profiler.
    _profiler = std::make_unique<DebugProfiler>(_maxSections);
}

void DebugProfilerBase::OnFirstActive()
{
    if (_profiler)
        _profiler->Reset();
}

void DebugProfilerBase::OnGuiPass()
{
    if (!_profiler)
        return;
    _profiler->FinalizeFrame();
    const float width = static_cast<float>(Orvel::Screen::Width());
    const float height = static_cast<float>(Orvel::Screen::Height());
    // Fractions become pixels each frame, so the box follows a resized window.
    _outputRectScreen = Rect::MinMaxRect(_outputRectNorm.xMin() * width, _outputRectNorm.yMin() * height,
                                         _outputRectNorm.xMax() * width, _outputRectNorm.yMax() * height);
    _profiler->RenderGui(_outputRectScreen);
    // Must come last, as it discards the tree just drawn and opens the next root.
    _profiler->Reset();
}

} // namespace KorvaEngine
