#pragma once
// The framework's sound manager: a start-up service that survives scene changes and owns two music tracks
// cross-faded through the mixer parameters "Music1Volume" and "Music2Volume", the effect channels (mixer
// groups with an exposed level and a mute flag), a one-shot and a looping pool of effect voices, and the
// listener, which can follow an object. Everything is addressed by name. Fades and effect delays run on
// the unscaled clock. Calls made before initialisation are refused with a warning (the music mute is
// kept and applied when the tracks exist). Settings are read once, at initialisation. Main thread only.

#include "sound/ISoundFacade.h"
#include "sound/SoundFacadeChannel.h"
#include "sound/SoundFacadeMusicInfo.h"
#include "sound/SoundFacadeSoundEffectInfo.h"
#include "sound/SoundSpawnBehaviourBase.h"

#include "startup/InitialisationObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvel
{
class AudioListener;
class AudioMixerGroup;
} // namespace Orvel

namespace KorvaEngine
{
class SoundFacadePool;

class SoundFacade : public InitialisationObject, public ISoundFacade
{
    ORVEL_REFLECT(SoundFacade)

public:
    static constexpr const char* LOG_TAG = "[SoundFacade] ";
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 0.0f;
    static constexpr std::string_view MIXER_PARAM_MUSIC1_VOL = "Music1Volume";
    static constexpr std::string_view MIXER_PARAM_MUSIC2_VOL = "Music2Volume";
    static constexpr int DEFAULT_ONE_SHOT_POOL_SIZE = 32;
    static constexpr int DEFAULT_LOOPING_POOL_SIZE = 16;

    enum class EMUSIC_STATE : int
    {
        NONE = 0, // no track is meant to be audible
        TRACK1 = 1,
        TRACK2 = 2,
    };

    SoundFacade();
    ~SoundFacade() override;

    /// The facade, from the start of its initialisation; none before, and once it is destroyed.
    static SoundFacade* _pInstance() { return _instance.Get(); }
    /// The unscaled clock, in seconds.
    static double _pRealTime();

    /* MUSIC */

    bool _pMusicMuted() const override;
    void _pMusicMuted(bool muted) override;
    /// Builds the pools, music tracks and listener and fills the lookups. Without both music track groups
    /// (and their exposed parameters) it reports each missing piece and does not complete. A second call
    /// once initialised changes nothing, with a warning.
    void Initialise() override;
    /// Plays a music group on the track that is not the current one when track 1 is current, else on
    /// track 1; cross-fades over crossFadeTime real seconds, or switches at once for a time of 0 or less
    /// (or not finite). The current group again does nothing unless allowRetrigger is set. An unknown
    /// group changes nothing, with an error line.
    void PlayMusic(std::string_view soundGroupID, float crossFadeTime = 0.0f,
                   bool allowRetrigger = false) override;
    /// Fades both tracks to silence over fadeTime real seconds, then stops them; at once for 0 or less.
    void FadeMusicOut(float fadeTime) override;
    EMUSIC_STATE _pCurrentMusicState() const { return _currentMusicState; }
    const SoundFacadeMusicInfo* _pCurrentMusicGroup() const { return _currentMusicGroup; }
    bool _pIsMusicFading() const { return _isMusicFading; }
    Orvel::AudioSource* _pMusicSource1() const { return _asMusic1; }
    Orvel::AudioSource* _pMusicSource2() const { return _asMusic2; }
    /// The current value of "Music1Volume" (track 1) or "Music2Volume" (track 2); MIN_DB when unknown.
    float GetMusicVolumeDb(int track) const;

    /* QUERIES (one-shot voices first, then looping ones, each in order of taking) */

    Orvel::AudioSource* GetPlayingAudioSourceByTag(Tag tagName) override;
    /// Clears the list, then appends every match.
    void GetAllPlayingAudioSourcesByTag(Tag tagName, Sources& targetArray) override;
    Orvel::AudioSource* GetPlayingAudioSourceByClipName(std::string_view clipName) override;
    /// Clears the list, then appends every match.
    void GetAllPlayingAudioSourcesByClipName(std::string_view clipname, Sources& targetArray) override;

    /* CHANNELS (by the name of their mixer group; unknown names change nothing, with a warning) */

    void SetSFXChannelVolumeDB(std::string_view channelName, float db) override;
    /// 0..1 (clamped), linear in decibels from -80 to 0.
    void SetSFXChannelVolumeScalar(std::string_view channelName, float val) override;
    /// Sets the channel's flag and mutes or unmutes its voices in use; voices that start later take it.
    void SetSFXChannelMute(std::string_view channelName, bool val) override;
    /// 0 for an unknown channel.
    float GetSFXChannelVolumeDB(std::string_view channelName) override;
    bool GetSFXChannelMute(std::string_view channelName) override;
    /// The mute flag of the channel of a mixer group (false for none or an unknown group).
    bool GetSFXChannelMute(const Orvel::AudioMixerGroup* group) const;

    /* EFFECTS (each returns the voice's source, or none when nothing plays) */

    Orvel::AudioSource*
    PlayOneShotSFX(std::string_view soundGroupID, float delay = 0.0f,
                   DOnCompleted onCompletedAction = nullptr, Tag tagName = std::nullopt,
                   std::string_view spawnBehaviour = SoundSpawnBehaviourBase::NAME) override;
    Orvel::AudioSource*
    PlayOneShotSFX(std::string_view soundGroupID, const glm::vec3& location, float delay = 0.0f,
                   DOnCompleted onCompletedAction = nullptr, Tag tagName = std::nullopt,
                   std::string_view spawnBehaviour = SoundSpawnBehaviourBase::NAME) override;
    Orvel::AudioSource*
    PlayOneShotSFX(std::string_view soundGroupID, Orvel::GameObject* followTarget, float delay = 0.0f,
                   DOnCompleted onCompletedAction = nullptr, Tag tagName = std::nullopt,
                   std::string_view spawnBehaviour = SoundSpawnBehaviourBase::NAME) override;
    /// As the one-shots, on the looping pool; "No free elements!" is logged when no voice can be had.
    Orvel::AudioSource*
    PlayLoopingSFX(std::string_view soundGroupID, float delay = 0.0f,
                   DOnCompleted onCompletedAction = nullptr, Tag tagName = std::nullopt,
                   std::string_view spawnBehaviour = SoundSpawnBehaviourBase::NAME) override;
    Orvel::AudioSource*
    PlayLoopingSFX(std::string_view soundGroupID, const glm::vec3& location, float delay = 0.0f,
                   DOnCompleted onCompletedAction = nullptr, Tag tagName = std::nullopt,
                   std::string_view spawnBehaviour = SoundSpawnBehaviourBase::NAME) override;
    Orvel::AudioSource*
    PlayLoopingSFX(std::string_view soundGroupID, Orvel::GameObject* followTarget, float delay = 0.0f,
                   DOnCompleted onCompletedAction = nullptr, Tag tagName = std::nullopt,
                   std::string_view spawnBehaviour = SoundSpawnBehaviourBase::NAME) override;

    /* STOPPING LOOPS (voices return to their pool at the next update, running completion actions) */

    void StopAllLoopingAudioByGroupName(std::string_view soundGroupID) override;
    void StopAllLoopingAudioByTag(Tag tagName) override;
    /// With none, the looping voices that follow nothing.
    void StopAllLoopingAudioByTrackedTransform(const Orvel::GameObject* followTarget) override;
    /// Stops the voice that owns the source (so a pending one never starts), in either pool; a source of
    /// no voice is stopped directly.
    void StopLoopingAudioByAudioSource(Orvel::AudioSource* source) override;
    void StopAllLoopingAudio() override;
    void StopAllLoopingAudioByClipName(std::string_view clipName);

    /* LISTENER */

    /// From now on the listener copies the object's position and rotation after every frame's updates;
    /// none stops following (the listener stays where it is).
    void MakeAudioListenerTrackTransform(Orvel::GameObject* followTarget) override;
    Orvel::AudioListener* _pListener() const { return _listener; }

    /* STATE */

    bool _pInitialised() const { return _initialised; }
    SoundFacadePool* _pOneShotPool() const { return _oneShotPool.get(); }
    SoundFacadePool* _pLoopingPool() const { return _loopingPool.get(); }

    // Hooks, called by the engine only.
    /// Joins start-up and, as a root object, survives scene changes.
    void OnCreated() override;
    /// Advances the music fade and the voices.
    void OnFrameStep() override;
    /// Voices follow their targets; the listener follows its object.
    void OnAfterUpdate() override;
    void OnDestroyed() override;

    /* SETTINGS (scene editor) */

    Orvel::AudioMixerGroup* mixerMusicMaster = nullptr;
    Orvel::AudioMixerGroup* mixerMusicTrack1 = nullptr;
    Orvel::AudioMixerGroup* mixerMusicTrack2 = nullptr;
    std::vector<SoundFacadeChannel> sfxMixerChannels;
    int oneShotPoolSize = DEFAULT_ONE_SHOT_POOL_SIZE;
    int loopingPoolSize = DEFAULT_LOOPING_POOL_SIZE;
    std::vector<SoundFacadeMusicInfo> music;
    std::vector<SoundFacadeSoundEffectInfo> soundEffectGroups;
    bool debugReportPoolStatus = false;

protected:
    /// Initialises at once (synchronously) unless it is initialising already.
    void startInitialising() override;

private:
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename V> using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    /// True once initialised; otherwise a warning naming the operation.
    bool Ready(std::string_view operation) const;
    SoundFacadeChannel* FindChannel(std::string_view channelName, std::string_view operation) const;
    Orvel::AudioSource* PlaySFX(SoundFacadePool& pool, bool isLoop, std::string_view soundGroupID,
                                const glm::vec3& location, Orvel::GameObject* followTarget, float delay,
                                DOnCompleted onCompletedAction, Tag tagName, std::string_view spawnBehaviour);
    void SetMusicVolumeDb(int track, float db);
    void StartTrack(Orvel::AudioSource& source, const SoundFacadeMusicInfo& group);
    static void StopTrack(Orvel::AudioSource& source);
    void UpdateMusicFade();
    Orvel::AudioSource* MakeMusicTrack(const char* name, Orvel::AudioMixerGroup* output);
    void MakeListener();

    static inline Orvel::Ref<SoundFacade> _instance;

    NameMap<const SoundFacadeMusicInfo*> _musicLookup;
    NameMap<const SoundFacadeSoundEffectInfo*> _sfxLookup;
    NameMap<SoundFacadeChannel*> _sfxChannels;
    std::unordered_map<const Orvel::AudioMixerGroup*, SoundFacadeChannel*> _sfxChannelsByGroup;

    EMUSIC_STATE _currentMusicState = EMUSIC_STATE::NONE;
    Orvel::AudioSource* _asMusic1 = nullptr;
    Orvel::AudioSource* _asMusic2 = nullptr;
    const SoundFacadeMusicInfo* _currentMusicGroup = nullptr;
    Orvel::AudioListener* _listener = nullptr;
    bool _isMusicFading = false;
    double _musicFadeStartTime = 0.0;
    float _musicFadeDuration = 0.0f;
    float _music1FadeStartDB = MIN_DB;
    float _music2FadeStartDB = MIN_DB;
    bool _initialised = false;
    bool _musicMuted = false;
    std::unique_ptr<SoundFacadePool> _oneShotPool;
    std::unique_ptr<SoundFacadePool> _loopingPool;
    Orvel::Ref<Orvel::GameObject> _audioListenerFollowTransform;
};
} // namespace KorvaEngine
