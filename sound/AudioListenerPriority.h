#pragma once
// Keeps exactly one of several audio listeners enabled: among the registered components that are enabled
// on active objects, the one of highest `_priority` (the first registered among equals) has its
// listener enabled and every other registered listener disabled. Main thread only.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

#include <vector>

namespace Orvel
{
class AudioListener;
}

namespace KorvaEngine
{
class AudioListenerPriority : public Orvel::Behaviour
{
    ORVEL_REFLECT(AudioListenerPriority)

public:
    static constexpr const char* LOG_TAG = "[AudioListenerPriority] ";

    /// Registers the component once; none is ignored.
    static void RegisterInstance(AudioListenerPriority* listener);
    /// True when it was registered.
    static bool UnregisterInstance(AudioListenerPriority* listener);
    /// Enables the listener of the winning component and disables the others' (all of them when none
    /// wins). Does nothing while a refresh is under way.
    static void RefreshEnabledInstance();

    /// Enables or disables this component's listener; nothing when it has none.
    void SetListenerEnabled(bool enabled);
    int _pPriority() const { return _priority; }
    Orvel::AudioListener* _pListener() const { return _listener; }

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    static std::vector<Orvel::Ref<AudioListenerPriority>>& _instances();
    static inline int _noRefreshCounter = 0;

    int _priority = 0;
    Orvel::AudioListener* _listener = nullptr;
};
} // namespace KorvaEngine
