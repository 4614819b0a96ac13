#pragma once
// A component that carries one DebugProfiler, switches it on and off with its own scene object, and
// draws its tree each frame in the GUI pass: finalise, draw the box over the output rectangle, reset.
// Since the GUI pass runs only while the object is active, a disabled profiler neither measures nor
// draws. The forwarding calls do nothing while disabled, so instrumented code can call them always.

#include "devtools/profiler/DebugProfiler.h"

#include "core/extensions/Rect.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <string_view>

namespace KorvaEngine
{

class DebugProfilerBase : public Orvel::Behaviour
{
    ORVEL_REFLECT(DebugProfilerBase)
public:
    static constexpr const char* LOG_TAG = "[DebugProfilerBase] ";
    static constexpr int MAX_SECTIONS_DEFAULT = 128;

    bool _pIsEnabled() const;
    void _pIsEnabled(bool enabled);
    bool _pIsShowAccumulated() const { return _profiler && _profiler->IsShowAccumulated(); }
    void _pIsShowAccumulated(bool value)
    {
        if (_profiler)
            _profiler->IsShowAccumulated(value);
    }

    void BeginSection(std::string_view label, std::string_view firstSplitLabel = {})
    {
        if (IsMeasuring())
            _profiler->BeginSection(label, firstSplitLabel);
    }
    void EndSection(bool isDumpToConsole = false)
    {
        if (IsMeasuring())
            _profiler->EndSection(isDumpToConsole);
    }
    void SplitSection(std::string_view splitLabel)
    {
        if (IsMeasuring())
            _profiler->SplitSection(splitLabel);
    }
    void SetInt(std::string_view name, int value)
    {
        if (IsMeasuring())
            _profiler->SetInt(name, value);
    }
    void Increment(std::string_view name)
    {
        if (IsMeasuring())
            _profiler->Increment(name);
    }
    /// The profiler's dump, or empty text without one.
    std::string Dump() const { return _profiler ? _profiler->Dump() : std::string(); }

    DebugProfiler* _pProfiler() const { return _profiler.get(); }
    const Rect& _pOutputRectNorm() const { return _outputRectNorm; }
    void _pOutputRectNorm(const Rect& rect) { _outputRectNorm = rect; }
    /// The output rectangle in pixels, as of the last drawn frame.
    const Rect& _pOutputRectScreen() const { return _outputRectScreen; }
    int _pMaxSections() const { return _maxSections; }
    void _pMaxSections(int count) { _maxSections = count; }

    /// Makes instance on first use: a new scene object named after T, carrying a T, deactivated so the
    /// profiler starts disabled. Without a current scene, instance stays none (one warning line).
    template <typename T> static T* EnsureInstance(T*& instance, std::string_view typeName);

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFirstActive() override;
    void OnGuiPass() override;

protected:
    bool IsMeasuring() const { return _profiler && _pIsEnabled(); }

private:
    int _maxSections = MAX_SECTIONS_DEFAULT;
    Rect _outputRectNorm{0.0f, 0.0f, 1.0f, 1.0f};
    std::unique_ptr<DebugProfiler> _profiler;
    Rect _outputRectScreen{};
};

template <typename T> T* DebugProfilerBase::EnsureInstance(T*& instance, std::string_view typeName)
{
    if (instance)
        return instance;
    Orvel::Scene* scene = Orvel::Scene::Current();
    if (!scene)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "No scene to hold " + std::string(typeName));
        return nullptr;
    }
    Orvel::GameObject* object = scene->CreateObject(std::string(typeName));
    instance = object->AddComponent<T>();
    object->SetActive(false);
    return instance;
}

} // namespace KorvaEngine
