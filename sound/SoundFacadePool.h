#pragma once
// A fixed set of effect voices made once: an idle stack and an in-use list kept in order of taking, both
// index arrays, so that taking, returning and visiting voices allocate nothing. When no voice is idle, a
// request of higher priority takes over the in-use voice of lowest priority. The voices' objects are
// children of the parent given at construction and live as long as it; the pool never destroys them.
// Main thread only.

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class AudioMixerGroup;
class AudioSource;
class GameObject;
} // namespace Orvel

namespace KorvaEngine
{
class SoundFacade;
class SoundFacadePooledElement;

class SoundFacadePool
{
public:
    static constexpr const char* LOG_TAG = "[SoundFacadePool] ";
    using Tag = std::optional<std::string_view>;

    /// Makes `size` voices named nameIdentifier + "SFXPool" + index under `parent`; the first handed out
    /// is the one of the highest index. A negative size makes none, with an error line. Voices read
    /// their channel's mute flag from `facade` when they start (none: never muted by a channel).
    SoundFacadePool(int size, std::string_view nameIdentifier, Orvel::GameObject& parent,
                    const SoundFacade* facade = nullptr);
    SoundFacadePool(const SoundFacadePool&) = delete;
    SoundFacadePool& operator=(const SoundFacadePool&) = delete;

    /* TAKING AND RETURNING */

    /// An idle voice, else the in-use voice of lowest priority below `priority` (the first taken among
    /// equals) after taking it over, else none.
    SoundFacadePooledElement* GetFreeElement(int priority);
    /// The first in-use voice of the group that has not finished, or none.
    SoundFacadePooledElement* GetExistingElementByGroupName(std::string_view soundGroupName) const;
    /// Returns an in-use voice to the idle stack, keeping the order of the others; anything else changes
    /// nothing.
    void ReturnToPool(SoundFacadePooledElement* elem);

    /* FRAME */

    void UpdateUsedElements();
    void LateUpdateUsedElements();

    /* SEARCHES (in-use voices, in order of taking) */

    Orvel::AudioSource* FindActiveAudioSourceByTag(Tag tagName) const;
    Orvel::AudioSource* FindActiveAudioSource(std::string_view clipName) const;
    /// Appends the sources of the voices with the tag; clears the list first only when shouldFlush is set.
    void FindActiveAudioSourcesByTag(Tag tagName, std::vector<Orvel::AudioSource*>& targetArray,
                                     bool shouldFlush) const;
    /// Appends the sources of the voices holding a clip of that name (never clears the list).
    void FindActiveAudioSources(std::string_view clipName,
                                std::vector<Orvel::AudioSource*>& targetArray) const;
    /// The first voice following tf; none at once for none.
    SoundFacadePooledElement* FindActiveAudioElementByTransform(const Orvel::GameObject* tf) const;

    /* STOPS (the voices return at their next update) */

    void StopAll();
    void StopAllByGroupName(std::string_view groupName);
    void StopAllByTag(Tag tagName);
    void StopAllByClipName(std::string_view clipName);
    /// Voices following trackedTransform; with none, the voices that follow nothing.
    void StopAllByTransform(const Orvel::GameObject* trackedTransform);

    /// Sets the mute flag of the source of every in-use voice whose output group is `mixer`.
    void UpdateMuteStates(const Orvel::AudioMixerGroup* mixer, bool val);

    /// "Unused Elements\n", each idle voice's name and "\n", "\n\nUsed Elements\n", each in-use voice's
    /// name and "\n". The text is reused by the next call.
    const std::string& ReportPools();

    /* INSPECTION */

    int _pPoolSize() const { return _poolSize; }
    int _pUsedCount() const { return _usedElementHead + 1; }
    int _pUnusedCount() const { return _unusedElementHead + 1; }
    /// The voice at a pool index, or none.
    SoundFacadePooledElement* Element(int index) const;
    /// The voice at a place of the in-use list, or none.
    SoundFacadePooledElement* UsedElement(int place) const;
    /// The voice owning this source, or none.
    SoundFacadePooledElement* FindBySource(const Orvel::AudioSource* source) const;

private:
    /// The voice at a valid place of the in-use list.
    SoundFacadePooledElement* UsedAt(int place) const;
    template <typename Match, typename Action> void ForEachUsed(Match&& match, Action&& action) const;

    std::vector<SoundFacadePooledElement*> _poolElements;
    std::vector<int> _unusedElements;
    int _unusedElementHead = -1;
    std::vector<int> _usedElements;
    int _usedElementHead = -1;
    int _poolSize = 0;
    std::string _dummySB;
};
} // namespace KorvaEngine
