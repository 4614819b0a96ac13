#pragma once
// What callers ask of the framework's sound manager: music switched or cross-faded between two tracks,
// effects played as one-shots or loops by group name, channels' levels and mutes, queries of the voices
// playing, and the listener following an object. The sound facade implements it.

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Orvel
{
class AudioSource;
class GameObject;
} // namespace Orvel

namespace KorvaEngine
{
struct SoundFacadeSoundEffectInfo;

class ISoundFacade
{
public:
    /// A requester's completion action, given the effect group that finished.
    using DOnCompleted = std::function<void(const SoundFacadeSoundEffectInfo&)>;
    /// A voice's tag; none is a tag of its own (two absent tags are equal).
    using Tag = std::optional<std::string_view>;
    using Sources = std::vector<Orvel::AudioSource*>;

    virtual ~ISoundFacade() = default;

    /* MUSIC */

    /// True when either music track is muted.
    virtual bool _pMusicMuted() const = 0;
    virtual void _pMusicMuted(bool muted) = 0;
    virtual void Initialise() = 0;
    virtual void PlayMusic(std::string_view soundGroupID, float crossFadeTime, bool allowRetrigger) = 0;
    virtual void FadeMusicOut(float fadeTime) = 0;

    /* QUERIES */

    virtual Orvel::AudioSource* GetPlayingAudioSourceByTag(Tag tagName) = 0;
    virtual void GetAllPlayingAudioSourcesByTag(Tag tagName, Sources& targetArray) = 0;
    virtual Orvel::AudioSource* GetPlayingAudioSourceByClipName(std::string_view clipName) = 0;
    virtual void GetAllPlayingAudioSourcesByClipName(std::string_view clipname, Sources& targetArray) = 0;

    /* CHANNELS */

    virtual void SetSFXChannelVolumeDB(std::string_view channelName, float db) = 0;
    virtual void SetSFXChannelVolumeScalar(std::string_view channelName, float val) = 0;
    virtual void SetSFXChannelMute(std::string_view channelName, bool val) = 0;
    virtual float GetSFXChannelVolumeDB(std::string_view channelName) = 0;
    virtual bool GetSFXChannelMute(std::string_view channelName) = 0;

    /* EFFECTS */

    virtual Orvel::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, float delay,
                                               DOnCompleted onCompletedAction, Tag tagName,
                                               std::string_view spawnBehaviour) = 0;
    virtual Orvel::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, const glm::vec3& location,
                                               float delay, DOnCompleted onCompletedAction, Tag tagName,
                                               std::string_view spawnBehaviour) = 0;
    virtual Orvel::AudioSource* PlayOneShotSFX(std::string_view soundGroupID, Orvel::GameObject* followTarget,
                                               float delay, DOnCompleted onCompletedAction, Tag tagName,
                                               std::string_view spawnBehaviour) = 0;
    virtual Orvel::AudioSource* PlayLoopingSFX(std::string_view soundGroupID, float delay,
                                               DOnCompleted onCompletedAction, Tag tagName,
                                               std::string_view spawnBehaviour) = 0;
    virtual Orvel::AudioSource* PlayLoopingSFX(std::string_view soundGroupID, const glm::vec3& location,
                                               float delay, DOnCompleted onCompletedAction, Tag tagName,
                                               std::string_view spawnBehaviour) = 0;
    virtual Orvel::AudioSource* PlayLoopingSFX(std::string_view soundGroupID, Orvel::GameObject* followTarget,
                                               float delay, DOnCompleted onCompletedAction, Tag tagName,
                                               std::string_view spawnBehaviour) = 0;
    virtual void StopAllLoopingAudioByGroupName(std::string_view soundGroupID) = 0;
    virtual void StopAllLoopingAudioByTag(Tag tagName) = 0;
    virtual void StopAllLoopingAudioByTrackedTransform(const Orvel::GameObject* followTarget) = 0;
    virtual void StopLoopingAudioByAudioSource(Orvel::AudioSource* source) = 0;
    virtual void StopAllLoopingAudio() = 0;

    /* LISTENER */

    virtual void MakeAudioListenerTrackTransform(Orvel::GameObject* followTarget) = 0;
};
} // namespace KorvaEngine
