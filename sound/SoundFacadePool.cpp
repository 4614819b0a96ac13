/*
 * Hands out a fixed number of voices by moving their pool indices between a stack of idle ones and
 * a list of those in use. The constructor creates the voices; GetFreeElement moves an index into
 * the list or takes over a voice already there, and ReturnToPool moves it back. Each head is the
 * last filled place, -1 when empty, and the idle and in-use counts add up to the pool size.
 * Searches, stops and mute changes share ForEachUsed, which walks the in-use list in order.
 */
#include "sound/SoundFacadePool.h"

#include "sound/SoundFacadePooledElement.h"
#include "sound/SoundFacadeSoundEffectInfo.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace KorvaEngine
{
namespace
{
bool PoolSameTag(const std::optional<std::string>& tag, SoundFacadePool::Tag wanted)
{
    // A missing tag is itself a value to match: with no wanted tag, the voices without a tag are
    // selected, not all voices.
    if (!tag || !wanted)
        return !tag && !wanted;
    return *tag == *wanted;
}

bool PoolHoldsClip(const SoundFacadePooledElement& voice, std::string_view clipName)
{
    const Orvel::AudioSource* source = voice._pAudioSource();
    return source && source->Clip() && source->Clip()->Name() == clipName;
}

bool PoolInGroup(const SoundFacadePooledElement& voice, std::string_view groupName)
{
    return voice._pSoundEffectInfo() && voice._pSoundEffectInfo()->soundGroupName == groupName;
}
} // namespace

SoundFacadePool::SoundFacadePool(int size, std::string_view nameIdentifier, Orvel::GameObject& parent,
                                 const SoundFacade* facade)
{
    if (size < 0)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Pool '" + std::string(nameIdentifier) + "' asked for " +
                        std::to_string(size) + " voices; it has none");
        size = 0;
    }
    _poolSize = size;
    _poolElements.resize(static_cast<std::size_t>(size));
    _unusedElements.resize(static_cast<std::size_t>(size));
    // Both index arrays get the full size now, since the split between idle and in use can be
    // anything later; -1 marks a place not in use.
    _usedElements.assign(static_cast<std::size_t>(size), -1);
    Orvel::Scene& scene = parent.scene();
    for (int i = 0; i < size; ++i)
    {
        Orvel::GameObject* object = scene.CreateObject(
            std::string(nameIdentifier) + "SFXPool" + std::to_string(i), &parent.transform());
        auto* element = object->AddComponent<SoundFacadePooledElement>();
        auto* source = object->AddComponent<Orvel::AudioSource>();
        // Setup must run before the voice is used, because LoadAudio and Stop use the source
        // without a check.
        element->Setup(*source, facade);
        _poolElements[static_cast<std::size_t>(i)] = element;
        _unusedElements[static_cast<std::size_t>(i)] = i;
    }
    // With size 3 the stack is 0, 1, 2 and its head 2, so voice 2 goes out first, then 1, then 0.
    _unusedElementHead = size - 1;
    _usedElementHead = -1;
}

SoundFacadePooledElement* SoundFacadePool::GetFreeElement(int priority)
{
    if (_unusedElementHead >= 0)
    {
        // The voice still carries the settings of its last use; LoadAudio replaces them.
        const int index = _unusedElements[static_cast<std::size_t>(_unusedElementHead--)];
        _usedElements[static_cast<std::size_t>(++_usedElementHead)] = index;
        return _poolElements[static_cast<std::size_t>(index)];
    }
    if (_usedElementHead < 0)
        return nullptr;
    SoundFacadePooledElement* lowest = nullptr;
    for (int i = 0; i <= _usedElementHead; ++i)
    {
        SoundFacadePooledElement* voice = UsedAt(i);
        const int p = voice->_pPriority();
        // Both tests are strict. With priorities 3, 1, 1 in use, a request of 2 takes the second
        // voice, the earlier of the two equals, and a request of 1 gets none.
        if (p < priority && (!lowest || p < lowest->_pPriority()))
            lowest = voice;
    }
    // A voice taken over stays at its place in the in-use list, so neither head moves and its
    // order there is still that of its first taking.
    if (lowest)
        lowest->OnHijack();
    return lowest;
}

SoundFacadePooledElement*
SoundFacadePool::GetExistingElementByGroupName(std::string_view soundGroupName) const
{
    for (int i = 0; i <= _usedElementHead; ++i)
    {
        SoundFacadePooledElement* voice = UsedAt(i);
        // A voice still waiting out its delay counts as not finished; one stopped but not yet
        // returned is passed over.
        if (PoolInGroup(*voice, soundGroupName) && !voice->_pIsFinished())
            return voice;
    }
    return nullptr;
}

void SoundFacadePool::ReturnToPool(SoundFacadePooledElement* elem)
{
    int found = -1;
    for (int i = 0; i <= _usedElementHead; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        if (found < 0 && _poolElements[static_cast<std::size_t>(_usedElements[at])] == elem)
            found = _usedElements[at];
        // Once the voice is found, each later entry moves one place down, and the last place of a
        // full list gets -1. With size 3 and 2, 1, 0 in use, returning 1 leaves 2, 0, -1.
        if (found >= 0)
            _usedElements[at] = i + 1 < _poolSize ? _usedElements[at + 1] : -1;
    }
    // A second return of the same voice ends here; pushing its index again would hand one voice to
    // two requesters.
    if (found < 0)
        return;
    --_usedElementHead;
    _unusedElements[static_cast<std::size_t>(++_unusedElementHead)] = found;
}

void SoundFacadePool::UpdateUsedElements()
{
    for (int i = 0; i <= _usedElementHead; ++i)
        UsedAt(i)->UpdateElement();
}

void SoundFacadePool::LateUpdateUsedElements()
{
    for (int i = 0; i <= _usedElementHead; ++i)
        UsedAt(i)->LateUpdateElement();
}

// The action returns false to end the walk. It must not return voices to the pool, since that
// shifts later entries under the running index; Stop() fits because it leaves the return to a
// later UpdateElement.
template <typename Match, typename Action>
void SoundFacadePool::ForEachUsed(Match&& match, Action&& action) const
{
    for (int i = 0; i <= _usedElementHead; ++i)
    {
        SoundFacadePooledElement* voice = UsedAt(i);
        if (match(*voice) && !action(*voice))
            return;
    }
}

Orvel::AudioSource* SoundFacadePool::FindActiveAudioSourceByTag(Tag tagName) const
{
    Orvel::AudioSource* result = nullptr;
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolSameTag(v._pTag(), tagName); },
                [&](SoundFacadePooledElement& v)
                {
                    result = v._pAudioSource();
                    return false;
                });
    return result;
}

Orvel::AudioSource* SoundFacadePool::FindActiveAudioSource(std::string_view clipName) const
{
    Orvel::AudioSource* result = nullptr;
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolHoldsClip(v, clipName); },
                [&](SoundFacadePooledElement& v)
                {
                    result = v._pAudioSource();
                    return false;
                });
    return result;
}

void SoundFacadePool::FindActiveAudioSourcesByTag(Tag tagName, std::vector<Orvel::AudioSource*>& targetArray,
                                                  bool shouldFlush) const
{
    if (shouldFlush && _usedElementHead >= 0)
        targetArray.clear();
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolSameTag(v._pTag(), tagName); },
                [&](SoundFacadePooledElement& v)
                {
                    targetArray.push_back(v._pAudioSource());
                    return true;
                });
}

void SoundFacadePool::FindActiveAudioSources(std::string_view clipName,
                                             std::vector<Orvel::AudioSource*>& targetArray) const
{
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolHoldsClip(v, clipName); },
                [&](SoundFacadePooledElement& v)
                {
                    targetArray.push_back(v._pAudioSource());
                    return true;
                });
}

SoundFacadePooledElement*
SoundFacadePool::FindActiveAudioElementByTransform(const Orvel::GameObject* tf) const
{
    // Without this test a null tf would match the voices that follow nothing, as it does in
    // StopAllByTransform.
    if (!tf)
        return nullptr;
    SoundFacadePooledElement* result = nullptr;
    ForEachUsed([&](const SoundFacadePooledElement& v) { return v._pTrackableTransform() == tf; },
                [&](SoundFacadePooledElement& v)
                {
                    result = &v;
                    return false;
                });
    return result;
}

void SoundFacadePool::StopAll()
{
    // Voices still waiting for their delay are covered too: Stop() cancels their start.
    ForEachUsed([](const SoundFacadePooledElement&) { return true; },
                [](SoundFacadePooledElement& v)
                {
                    v.Stop();
                    return true;
                });
}

void SoundFacadePool::StopAllByGroupName(std::string_view groupName)
{
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolInGroup(v, groupName); },
                [](SoundFacadePooledElement& v)
                {
                    v.Stop();
                    return true;
                });
}

void SoundFacadePool::StopAllByTag(Tag tagName)
{
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolSameTag(v._pTag(), tagName); },
                [](SoundFacadePooledElement& v)
                {
                    v.Stop();
                    return true;
                });
}

void SoundFacadePool::StopAllByClipName(std::string_view clipName)
{
    ForEachUsed([&](const SoundFacadePooledElement& v) { return PoolHoldsClip(v, clipName); },
                [](SoundFacadePooledElement& v)
                {
                    v.Stop();
                    return true;
                });
}

void SoundFacadePool::StopAllByTransform(const Orvel::GameObject* trackedTransform)
{
    ForEachUsed([&](const SoundFacadePooledElement& v)
                { return v._pTrackableTransform() == trackedTransform; },
                [](SoundFacadePooledElement& v)
                {
                    v.Stop();
                    return true;
                });
}

void SoundFacadePool::UpdateMuteStates(const Orvel::AudioMixerGroup* mixer, bool val)
{
    // The constructor gives each voice its source through Setup, so it is used here without a
    // check. Idle voices are left out; they take the channel's mute flag when they start playing.
    ForEachUsed([&](const SoundFacadePooledElement& v) { return v._pAudioSource()->OutputGroup() == mixer; },
                [&](SoundFacadePooledElement& v)
                {
                    v._pAudioSource()->SetMute(val);
                    return true;
                });
}

const std::string& SoundFacadePool::ReportPools()
{
    _dummySB.clear();
    _dummySB += "Unused Elements\n";
    // Idle voices are listed from the bottom of the stack, so the last name is the one
    // GetFreeElement hands out next.
    for (int i = 0; i <= _unusedElementHead; ++i)
    {
        _dummySB +=
            _poolElements[static_cast<std::size_t>(_unusedElements[static_cast<std::size_t>(i)])]->Name();
        _dummySB += '\n';
    }
    _dummySB += "\n\nUsed Elements\n";
    for (int i = 0; i <= _usedElementHead; ++i)
    {
        _dummySB += UsedAt(i)->Name();
        _dummySB += '\n';
    }
    return _dummySB;
}

SoundFacadePooledElement* SoundFacadePool::UsedAt(int place) const
{
    // The place is not checked here; callers keep it from 0 to _usedElementHead.
    return _poolElements[static_cast<std::size_t>(_usedElements[static_cast<std::size_t>(place)])];
}

SoundFacadePooledElement* SoundFacadePool::Element(int index) const
{
    // A pool index names the same voice for the pool's whole life, unlike a place in the in-use
    // list, which changes when an earlier voice is returned.
    return index >= 0 && index < _poolSize ? _poolElements[static_cast<std::size_t>(index)] : nullptr;
}

SoundFacadePooledElement* SoundFacadePool::UsedElement(int place) const
{
    return place >= 0 && place <= _usedElementHead ? UsedAt(place) : nullptr;
}

SoundFacadePooledElement* SoundFacadePool::FindBySource(const Orvel::AudioSource* source) const
{
    if (!source)
        return nullptr;
    // Searches the whole pool, idle voices included, unlike the FindActive methods.
    for (SoundFacadePooledElement* voice : _poolElements)
        if (voice->_pAudioSource() == source)
            return voice;
    return nullptr;
}
} // namespace KorvaEngine
