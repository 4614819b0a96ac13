#pragma once
// One voice of a sound pool: a scene object with an audio source that plays one effect group at a time.
// It starts after an optional delay on the unscaled clock, can follow a scene object, and once its source
// has stopped it returns itself to its pool and then tells the requester. Made and owned by its pool
// (the object is a child of the sound facade's object); main thread only.

#include "sound/SoundSpawnBehaviourBase.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvel
{
class AudioSource;
class GameObject;
} // namespace Orvel

namespace KorvaEngine
{
class SoundFacade;
struct SoundFacadeSoundEffectInfo;

class SoundFacadePooledElement : public Orvel::Behaviour
{
    ORVEL_REFLECT(SoundFacadePooledElement)

public:
    /// Returns the voice to its pool; set by the facade on every load.
    using DOnCompleted = std::function<void(SoundFacadePooledElement&)>;
    /// The requester's completion action, given the effect group that was played.
    using DOnCompletedBespoke = std::function<void(const SoundFacadeSoundEffectInfo&)>;
    using Tag = std::optional<std::string_view>;

    /* STATE */

    Orvel::AudioSource* _pAudioSource() const { return _audioSource; }
    /// The group being played; none before the first load.
    const SoundFacadeSoundEffectInfo* _pSoundEffectInfo() const { return _soundEffectInfo; }
    /// The group's pool priority (0 without a group).
    int _pPriority() const;
    const std::optional<std::string>& _pTag() const { return _tag; }
    void _pTag(Tag tag);
    /// The object the voice follows; none when it follows nothing or the object is gone.
    Orvel::GameObject* _pTrackableTransform() const;
    SoundSpawnBehaviourBase* _pSpawnBehaviour() const { return _spawnBehaviour.get(); }
    /// When the voice is to start, on the unscaled clock; -1 for a start that was cancelled.
    double _pStartTime() const { return _startTime; }
    bool _pStartedPlaying() const { return _startedPlaying; }
    /// In use but done: it was started and its source has stopped, or its start was cancelled. It
    /// returns to its pool at its next update.
    bool _pIsFinished() const;

    /* VOICE */

    /// Called by the pool once: the voice's source and the facade whose channel mutes apply (none: never
    /// muted by a channel).
    void Setup(Orvel::AudioSource& source, const SoundFacade* facade);
    /// Loads a request: the clip (chosen at random), output group, looping, requester data and position
    /// (that of `tf` when given). A new or retriggered voice starts now (delay 0) or at its next update
    /// after the delay; a reused voice that is not retriggered keeps playing and its behaviour's
    /// OnSoundContinue is called. Returns the voice's source.
    Orvel::AudioSource* LoadAudio(const SoundFacadeSoundEffectInfo& src, float delay,
                                  DOnCompleted onCompleted, DOnCompletedBespoke onCompletedBespoke,
                                  Tag tagName,
                                  const std::shared_ptr<SoundSpawnBehaviourBase>& soundSpawnBehaviour,
                                  const glm::vec3& position, Orvel::GameObject* tf, bool isModified,
                                  bool isLoop);
    /// Each frame while in use: starts a pending voice whose time has come; completes a voice whose source
    /// has stopped (back to its pool first, then the requester's action).
    void UpdateElement();
    /// After every frame update: moves to the followed object.
    void LateUpdateElement();
    /// Stops the source; a voice that has not started yet never will, and completes at its next update.
    void Stop();
    /// Taken over by a request of higher priority: stops, and its requester is never told of its end.
    void OnHijack();

private:
    void StartPlaying();

    Orvel::AudioSource* _audioSource = nullptr;
    const SoundFacade* _facade = nullptr;
    const SoundFacadeSoundEffectInfo* _soundEffectInfo = nullptr;
    DOnCompleted _onCompleted;
    DOnCompletedBespoke _onCompletedBespoke;
    std::optional<std::string> _tag;
    double _startTime = 0.0;
    bool _startedPlaying = false;
    Orvel::Ref<Orvel::GameObject> _trackableTransform;
    std::shared_ptr<SoundSpawnBehaviourBase> _spawnBehaviour;
};
} // namespace KorvaEngine
