/*
 * Picks one winner among the registered components and switches their audio listeners to match. A
 * component joins the shared list when created and leaves it when destroyed; in between, each
 * enable or disable chooses again over the whole list. The priority is read afresh in each
 * refresh, so changing it alone switches nothing until the next one.
 */
#include "sound/AudioListenerPriority.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(AudioListenerPriority, Orvel::Behaviour)
{
    type.Field("_priority", &AudioListenerPriority::_priority);
}

std::vector<Orvel::Ref<AudioListenerPriority>>& AudioListenerPriority::_instances()
{
    // Built on the first call, so the list exists whenever a component first registers.
    static std::vector<Orvel::Ref<AudioListenerPriority>> instances;
    return instances;
}

void AudioListenerPriority::RegisterInstance(AudioListenerPriority* listener)
{
    if (!listener)
        return;
    auto& instances = _instances();
    // Entries of destroyed components are dropped on the way.
    std::erase_if(instances, [](const Orvel::Ref<AudioListenerPriority>& r) { return !r; });
    if (std::find(instances.begin(), instances.end(), listener) == instances.end())
        instances.emplace_back(listener);
}

bool AudioListenerPriority::UnregisterInstance(AudioListenerPriority* listener)
{
    auto& instances = _instances();
    const auto it = std::find(instances.begin(), instances.end(), listener);
    // Null is refused even if the search stopped at an entry whose component is gone.
    if (!listener || it == instances.end())
        return false;
    instances.erase(it);
    return true;
}

void AudioListenerPriority::RefreshEnabledInstance()
{
    if (_noRefreshCounter > 0)
        return;
    AudioListenerPriority* best = nullptr;
    for (const auto& ref : _instances())
    {
        AudioListenerPriority* candidate = ref.Get();
        // The strict comparison keeps the earlier entry on a tie: with priorities 1, 5, 5 in list
        // order, the second wins.
        if (candidate && candidate->IsActiveAndEnabled() && (!best || candidate->_priority > best->_priority))
            best = candidate;
    }
    // While the counter is raised, a refresh started from within SetListenerEnabled returns at
    // once, so this pass finishes with the winner it chose.
    ++_noRefreshCounter;
    if (best)
        best->SetListenerEnabled(true);
    for (const auto& ref : _instances())
        if (AudioListenerPriority* other = ref.Get(); other && other != best)
            other->SetListenerEnabled(false);
    --_noRefreshCounter;
}

void AudioListenerPriority::SetListenerEnabled(bool enabled)
{
    if (_listener)
        _listener->SetEnabled(enabled);
}

void AudioListenerPriority::OnCreated()
{
    _listener = GetComponent<Orvel::AudioListener>();
    if (!_listener)
        Orvel::LogWarning(std::string(LOG_TAG) + "'" + Name() + "' has no audio listener");
    RegisterInstance(this);
}

void AudioListenerPriority::OnEnabled()
{
    RefreshEnabledInstance();
}

void AudioListenerPriority::OnDisabled()
{
    RefreshEnabledInstance();
}

void AudioListenerPriority::OnDestroyed()
{
    UnregisterInstance(this);
}
} // namespace KorvaEngine
