/*
 * Builds two music tracks, a listener and two pools of effect voices as a start-up service, then
 * serves requests by name, tag, clip or source to play, find, mute and stop sounds. Initialise
 * fills lookup maps that point into the settings vectors and sets _initialised last; requests that
 * need the pools or maps are refused until then. A play request runs from an overload into
 * PlaySFX, which settles the spawn behaviour, the sound group and the voice, and leaves the voice
 * a callback that returns it to its pool. OnFrameStep advances fades and voices, and OnAfterUpdate
 * does the following of targets.
 */
#include "sound/SoundFacade.h"

#include "sound/SoundFacadePool.h"
#include "sound/SoundFacadePooledElement.h"
#include "sound/SoundSpawnBehaviours.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace KorvaEngine
{
// Registers the public settings only. The pools, tracks, listener and lookup maps stay out because
// Initialise builds them from these values.
ORVEL_REGISTER_TYPE(SoundFacade, InitialisationObject)
{
    using S = SoundFacade;
    type.Field("mixerMusicMaster", &S::mixerMusicMaster)
        .Field("mixerMusicTrack1", &S::mixerMusicTrack1)
        .Field("mixerMusicTrack2", &S::mixerMusicTrack2)
        .Field("sfxMixerChannels", &S::sfxMixerChannels)
        .Field("oneShotPoolSize", &S::oneShotPoolSize)
        .Field("loopingPoolSize", &S::loopingPoolSize)
        .Field("music", &S::music)
        .Field("soundEffectGroups", &S::soundEffectGroups)
        .Field("debugReportPoolStatus", &S::debugReportPoolStatus);
}

// Constructor and destructor are defined here, not in the header, because the unique_ptr members
// need the complete SoundFacadePool type, which the header only forward-declares.
SoundFacade::SoundFacade() = default;
SoundFacade::~SoundFacade() = default;

double SoundFacade::_pRealTime()
{
    return Orvel::Time::unscaledTime();
}

/* START-UP */

void SoundFacade::OnCreated()
{
    InitialisationObject::OnCreated();
    // A facade below another object lives as long as that object's root does.
    if (!transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
}

// The state is set to INITIALISING before the work starts, so a nested call returns at once. After
// an incomplete attempt the state is FINISHED but _initialised is still false, so a later call
// tries again; after a complete one, Initialise is skipped and its warning is not logged.
void SoundFacade::startInitialising()
{
    if (_currentState == InitialisationState::INITIALISING)
        return;
    _currentState = InitialisationState::INITIALISING;
    if (!_initialised)
        Initialise();
    // An initialisation that could not complete is reported by Initialise; start-up goes on without sound.
    _currentState = InitialisationState::FINISHED;
}

// Works in stages: publish the instance, create objects, report missing mixer groups, fill the
// maps, check the mixer parameters, then set _initialised. The two early returns near the end
// leave the created objects in place but _initialised false, so Ready keeps refusing requests and
// the method may be called again.
void SoundFacade::Initialise()
{
    if (_initialised)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Initialise: the sound facade is initialised already");
        return;
    }
    Orvel::Log("Initialising Sound Facade");
    // Set before the checks below, so a non-null _pInstance() does not prove that initialisation
    // completed; _pInitialised() tells that.
    _instance = this;
    SoundSpawnBehaviourRegistrar::Register();

    // The null tests here and on the tracks let a call after an incomplete attempt reuse what was
    // already built instead of creating a second set of child objects.
    if (!_oneShotPool)
        _oneShotPool = std::make_unique<SoundFacadePool>(oneShotPoolSize, "OneShot", gameObject(), this);
    if (!_loopingPool)
        _loopingPool = std::make_unique<SoundFacadePool>(loopingPoolSize, "Looping", gameObject(), this);
    if (!_asMusic1)
        _asMusic1 = MakeMusicTrack("Music1", mixerMusicTrack1);
    if (!_asMusic2)
        _asMusic2 = MakeMusicTrack("Music2", mixerMusicTrack2);
    // A mute requested before the tracks existed was only stored in _musicMuted, so it has to be
    // applied to the new sources here.
    _asMusic1->SetMute(_musicMuted);
    _asMusic2->SetMute(_musicMuted);
    MakeListener();

    if (!mixerMusicTrack1)
        Orvel::LogError("mixerMusicTrack1 has not been set on SoundFacade");
    if (!mixerMusicTrack2)
        Orvel::LogError("mixerMusicTrack2 has not been set on SoundFacade");
    // A missing master group is only reported. Unlike the two track groups, it does not stop
    // initialisation from completing.
    if (!mixerMusicMaster)
        Orvel::LogError("mixerMusicMaster has not been set on SoundFacade");

    // The maps are emptied first because an earlier incomplete attempt may have filled them. Their
    // values are pointers to elements of the settings vectors, so adding to or removing from those
    // vectors afterwards can leave the pointers dangling. When two entries share a name, the later
    // one wins.
    _musicLookup.clear();
    for (const SoundFacadeMusicInfo& group : music)
        _musicLookup[group.musicGroupName] = &group;
    _sfxLookup.clear();
    for (const SoundFacadeSoundEffectInfo& group : soundEffectGroups)
        _sfxLookup[group.soundGroupName] = &group;
    _sfxChannels.clear();
    _sfxChannelsByGroup.clear();
    for (SoundFacadeChannel& channel : sfxMixerChannels)
    {
        // Must come before the channel is entered in the maps: a channel is addressed by its mixer
        // group's name, and the group pointer is itself the key of the second map.
        if (!channel.mixer)
        {
            Orvel::LogError(std::string(LOG_TAG) + "A channel has no mixer group; it is left out");
            continue;
        }
        _sfxChannels[channel._pName()] = &channel;
        _sfxChannelsByGroup[channel.mixer] = &channel;
    }

    // Guards the loop below, which dereferences both groups.
    if (!mixerMusicTrack1 || !mixerMusicTrack2)
        return;
    // Collected in a flag instead of returning at the first failure, so one run reports both
    // parameters if both are missing.
    bool exposed = true;
    for (auto [group, parameter] : {std::pair{mixerMusicTrack1, MIXER_PARAM_MUSIC1_VOL},
                                    std::pair{mixerMusicTrack2, MIXER_PARAM_MUSIC2_VOL}})
    {
        if (!group->Mixer().HasParameter(parameter))
        {
            Orvel::LogError(std::string(LOG_TAG) + "The mixer '" + group->Mixer().Name() +
                            "' does not expose \"" + std::string(parameter) +
                            "\"; the sound facade is not initialised");
            exposed = false;
        }
    }
    if (!exposed)
        return;
    // Both tracks start at MIN_DB, -80 dB, once their parameters are known to exist. _initialised
    // comes last, so no request is accepted while the set-up is still partial.
    SetMusicVolumeDb(1, MIN_DB);
    SetMusicVolumeDb(2, MIN_DB);
    _initialised = true;
}

// Creates the track's source on a child object, so it goes when the facade's object does. The
// output may be null here, because Initialise creates the tracks before it checks the mixer
// groups.
Orvel::AudioSource* SoundFacade::MakeMusicTrack(const char* name, Orvel::AudioMixerGroup* output)
{
    Orvel::GameObject* object = scene().CreateObject(name, &transform());
    auto* source = object->AddComponent<Orvel::AudioSource>();
    source->playOnEnable = false;
    source->SetSpatialBlend(0.0f);
    source->SetLoop(true);
    source->SetOutputGroup(output);
    return source;
}

// Reuses the first direct child named "Listener", and any AudioListener already on it, before
// creating either. A listener placed in the scene by hand is therefore kept, and a repeated
// Initialise adds no second one.
void SoundFacade::MakeListener()
{
    Orvel::GameObject* object = nullptr;
    for (Orvel::Transform* child : transform().Children())
        if (child->gameObject().Name() == "Listener")
        {
            object = &child->gameObject();
            break;
        }
    if (!object)
        object = scene().CreateObject("Listener", &transform());
    _listener = object->GetComponent<Orvel::AudioListener>();
    if (!_listener)
        _listener = object->AddComponent<Orvel::AudioListener>();
}

// The operation name appears only in the warning, so callers pass their own name to show which
// request was refused.
bool SoundFacade::Ready(std::string_view operation) const
{
    if (_initialised)
        return true;
    Orvel::LogWarning(std::string(LOG_TAG) + std::string(operation) +
                      " ignored: the sound facade is not initialised");
    return false;
}

/* FRAME */

void SoundFacade::OnFrameStep()
{
    // Needed before the pools are used: they do not exist until Initialise has run.
    if (!_initialised)
        return;
    if (_isMusicFading)
        UpdateMusicFade();
    _oneShotPool->UpdateUsedElements();
    _loopingPool->UpdateUsedElements();
    // Acts as a one-time trigger: the flag clears itself after the report, so setting it again
    // asks for another.
    if (debugReportPoolStatus)
    {
        Orvel::Log(std::string(LOG_TAG) + _oneShotPool->ReportPools());
        debugReportPoolStatus = false;
    }
}

// Tests each pointer instead of _initialised, so the listener still follows its target after an
// incomplete initialisation. The copy happens here, after the frame's updates, so that it picks up
// the target's movement from the same frame. With no target the listener keeps its last pose.
void SoundFacade::OnAfterUpdate()
{
    if (_oneShotPool)
        _oneShotPool->LateUpdateUsedElements();
    if (_loopingPool)
        _loopingPool->LateUpdateUsedElements();
    if (_listener)
        if (Orvel::GameObject* target = _audioListenerFollowTransform.Get())
            _listener->transform().SetPositionAndRotation(target->transform().Position(),
                                                          target->transform().Rotation());
}

void SoundFacade::OnDestroyed()
{
    // Another facade may have replaced this one as the instance, since each Initialise overwrites
    // it; the test keeps that newer registration intact.
    if (_instance.Get() == this)
        _instance.Reset();
    _initialised = false;
    // The voices' objects are children of this one and go with it.
    _oneShotPool.reset();
    _loopingPool.reset();
    // The sources and the listener sit on child objects that go with this one, so these plain
    // pointers are only cleared, not deleted.
    _asMusic1 = _asMusic2 = nullptr;
    _listener = nullptr;
    InitialisationObject::OnDestroyed();
}

/* QUERIES */

Orvel::AudioSource* SoundFacade::GetPlayingAudioSourceByTag(Tag tagName)
{
    if (!Ready("GetPlayingAudioSourceByTag"))
        return nullptr;
    if (Orvel::AudioSource* source = _oneShotPool->FindActiveAudioSourceByTag(tagName))
        return source;
    return _loopingPool->FindActiveAudioSourceByTag(tagName);
}

void SoundFacade::GetAllPlayingAudioSourcesByTag(Tag tagName, Sources& targetArray)
{
    // Cleared before the Ready test, so a refused request leaves an empty list and not the results
    // of an earlier call.
    targetArray.clear();
    if (!Ready("GetAllPlayingAudioSourcesByTag"))
        return;
    _oneShotPool->FindActiveAudioSourcesByTag(tagName, targetArray, false);
    _loopingPool->FindActiveAudioSourcesByTag(tagName, targetArray, false);
}

Orvel::AudioSource* SoundFacade::GetPlayingAudioSourceByClipName(std::string_view clipName)
{
    if (!Ready("GetPlayingAudioSourceByClipName"))
        return nullptr;
    if (Orvel::AudioSource* source = _oneShotPool->FindActiveAudioSource(clipName))
        return source;
    return _loopingPool->FindActiveAudioSource(clipName);
}

void SoundFacade::GetAllPlayingAudioSourcesByClipName(std::string_view clipname, Sources& targetArray)
{
    targetArray.clear();
    if (!Ready("GetAllPlayingAudioSourcesByClipName"))
        return;
    _oneShotPool->FindActiveAudioSources(clipname, targetArray);
    _loopingPool->FindActiveAudioSources(clipname, targetArray);
}

/* CHANNELS */

SoundFacadeChannel* SoundFacade::FindChannel(std::string_view channelName, std::string_view operation) const
{
    if (!Ready(operation))
        return nullptr;
    // NameHash is transparent, so the string_view is looked up directly without building a
    // std::string.
    const auto it = _sfxChannels.find(channelName);
    if (it == _sfxChannels.end())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + std::string(operation) + ": no channel '" +
                          std::string(channelName) + "'");
        return nullptr;
    }
    return it->second;
}

void SoundFacade::SetSFXChannelVolumeDB(std::string_view channelName, float db)
{
    if (SoundFacadeChannel* channel = FindChannel(channelName, "SetSFXChannelVolumeDB"))
        channel->SetVolumeDb(db);
}

void SoundFacade::SetSFXChannelVolumeScalar(std::string_view channelName, float val)
{
    if (SoundFacadeChannel* channel = FindChannel(channelName, "SetSFXChannelVolumeScalar"))
        channel->SetVolumeScalar(val);
}

void SoundFacade::SetSFXChannelMute(std::string_view channelName, bool val)
{
    SoundFacadeChannel* channel = FindChannel(channelName, "SetSFXChannelMute");
    if (!channel)
        return;
    // The flag is stored for voices that start later, then both pools are updated, because a mixer
    // group can have voices in either.
    channel->_pMuted(val);
    _oneShotPool->UpdateMuteStates(channel->mixer, val);
    _loopingPool->UpdateMuteStates(channel->mixer, val);
}

float SoundFacade::GetSFXChannelVolumeDB(std::string_view channelName)
{
    const SoundFacadeChannel* channel = FindChannel(channelName, "GetSFXChannelVolumeDB");
    // The fallback of 0 equals MAX_DB, so the result alone cannot tell an unknown channel from one
    // at full level.
    return channel ? channel->GetVolumeDb() : 0.0f;
}

bool SoundFacade::GetSFXChannelMute(std::string_view channelName)
{
    const SoundFacadeChannel* channel = FindChannel(channelName, "GetSFXChannelMute");
    return channel && channel->_pMuted();
}

// Looks up by group pointer and, unlike the overload by name, answers false without logging when
// the facade is not ready or the group has no channel.
bool SoundFacade::GetSFXChannelMute(const Orvel::AudioMixerGroup* group) const
{
    if (!_initialised || !group)
        return false;
    const auto it = _sfxChannelsByGroup.find(group);
    return it != _sfxChannelsByGroup.end() && it->second->_pMuted();
}

/* EFFECTS */

Orvel::AudioSource* SoundFacade::PlaySFX(SoundFacadePool& pool, bool isLoop, std::string_view soundGroupID,
                                         const glm::vec3& location, Orvel::GameObject* followTarget,
                                         float delay, DOnCompleted onCompletedAction, Tag tagName,
                                         std::string_view spawnBehaviour)
{
    // Behaviour and group are both resolved before a voice is taken, so a wrong name cannot use
    // one up. On every path that returns null before LoadAudio, the completion action is dropped
    // without being run.
    const auto* behaviour = SoundSpawnBehaviourBase::Find(spawnBehaviour);
    if (!behaviour)
    {
        Orvel::LogError(std::string(LOG_TAG) + "No spawn behaviour '" + std::string(spawnBehaviour) + "'; '" +
                        std::string(soundGroupID) + "' is not played");
        return nullptr;
    }
    const auto groupIt = _sfxLookup.find(soundGroupID);
    if (groupIt == _sfxLookup.end())
    {
        Orvel::LogError(std::string(LOG_TAG) + "No sound group '" + std::string(soundGroupID) + "'");
        return nullptr;
    }
    const SoundFacadeSoundEffectInfo& group = *groupIt->second;

    using CB = SoundSpawnBehaviourBase::CREATION_BEHAVIOUR;
    const CB creation = (*behaviour)->_pCreationBehaviour();
    SoundFacadePooledElement* voice = nullptr;
    bool isModified = false;
    // CREATE_NEW skips the search for a voice already used by this group. ALWAYS_MODIFY accepts
    // only such a voice and plays nothing if there is none. Any other value prefers an existing
    // voice and falls back to a free one. isModified tells LoadAudio that the voice was taken
    // over.
    if (creation != CB::CREATE_NEW)
    {
        voice = pool.GetExistingElementByGroupName(soundGroupID);
        isModified = voice != nullptr;
    }
    // The group's poolPriority is passed along for the pool to use when it chooses a voice.
    if (!voice && creation != CB::ALWAYS_MODIFY)
        voice = pool.GetFreeElement(group.poolPriority);
    if (!voice)
    {
        if (isLoop)
            Orvel::LogError("No free elements!");
        return nullptr;
    }
    // The callback remembers the pool the voice came from, so one-shot and looping voices go back
    // to their own pools.
    SoundFacadePool* owner = &pool;
    return voice->LoadAudio(
        group, delay, [owner](SoundFacadePooledElement& done) { owner->ReturnToPool(&done); },
        std::move(onCompletedAction), tagName, *behaviour, location, followTarget, isModified, isLoop);
}

Orvel::AudioSource* SoundFacade::PlayOneShotSFX(std::string_view soundGroupID, float delay,
                                                DOnCompleted onCompletedAction, Tag tagName,
                                                std::string_view spawnBehaviour)
{
    // Checked in each public overload because PlaySFX uses the maps without testing _initialised,
    // and because the pool pointer is dereferenced in the call itself.
    if (!Ready("PlayOneShotSFX"))
        return nullptr;
    return PlaySFX(*_oneShotPool, false, soundGroupID, glm::vec3(0.0f), nullptr, delay,
                   std::move(onCompletedAction), tagName, spawnBehaviour);
}

Orvel::AudioSource* SoundFacade::PlayOneShotSFX(std::string_view soundGroupID, const glm::vec3& location,
                                                float delay, DOnCompleted onCompletedAction, Tag tagName,
                                                std::string_view spawnBehaviour)
{
    if (!Ready("PlayOneShotSFX"))
        return nullptr;
    return PlaySFX(*_oneShotPool, false, soundGroupID, location, nullptr, delay, std::move(onCompletedAction),
                   tagName, spawnBehaviour);
}

Orvel::AudioSource* SoundFacade::PlayOneShotSFX(std::string_view soundGroupID,
                                                Orvel::GameObject* followTarget, float delay,
                                                DOnCompleted onCompletedAction, Tag tagName,
                                                std::string_view spawnBehaviour)
{
    if (!Ready("PlayOneShotSFX"))
        return nullptr;
    // The zero location is a filler here; the follow target is what places the voice.
    return PlaySFX(*_oneShotPool, false, soundGroupID, glm::vec3(0.0f), followTarget, delay,
                   std::move(onCompletedAction), tagName, spawnBehaviour);
}

Orvel::AudioSource* SoundFacade::PlayLoopingSFX(std::string_view soundGroupID, float delay,
                                                DOnCompleted onCompletedAction, Tag tagName,
                                                std::string_view spawnBehaviour)
{
    if (!Ready("PlayLoopingSFX"))
        return nullptr;
    // Differs from the one-shot version only in the pool and the isLoop flag, which also makes
    // PlaySFX log an error when no voice can be had.
    return PlaySFX(*_loopingPool, true, soundGroupID, glm::vec3(0.0f), nullptr, delay,
                   std::move(onCompletedAction), tagName, spawnBehaviour);
}

Orvel::AudioSource* SoundFacade::PlayLoopingSFX(std::string_view soundGroupID, const glm::vec3& location,
                                                float delay, DOnCompleted onCompletedAction, Tag tagName,
                                                std::string_view spawnBehaviour)
{
    if (!Ready("PlayLoopingSFX"))
        return nullptr;
    return PlaySFX(*_loopingPool, true, soundGroupID, location, nullptr, delay, std::move(onCompletedAction),
                   tagName, spawnBehaviour);
}

Orvel::AudioSource* SoundFacade::PlayLoopingSFX(std::string_view soundGroupID,
                                                Orvel::GameObject* followTarget, float delay,
                                                DOnCompleted onCompletedAction, Tag tagName,
                                                std::string_view spawnBehaviour)
{
    if (!Ready("PlayLoopingSFX"))
        return nullptr;
    return PlaySFX(*_loopingPool, true, soundGroupID, glm::vec3(0.0f), followTarget, delay,
                   std::move(onCompletedAction), tagName, spawnBehaviour);
}

/* STOPPING LOOPS */

void SoundFacade::StopAllLoopingAudioByGroupName(std::string_view soundGroupID)
{
    if (Ready("StopAllLoopingAudioByGroupName"))
        _loopingPool->StopAllByGroupName(soundGroupID);
}

void SoundFacade::StopAllLoopingAudioByTag(Tag tagName)
{
    if (Ready("StopAllLoopingAudioByTag"))
        _loopingPool->StopAllByTag(tagName);
}

void SoundFacade::StopAllLoopingAudioByTrackedTransform(const Orvel::GameObject* followTarget)
{
    if (Ready("StopAllLoopingAudioByTrackedTransform"))
        _loopingPool->StopAllByTransform(followTarget);
}

void SoundFacade::StopAllLoopingAudioByClipName(std::string_view clipName)
{
    if (Ready("StopAllLoopingAudioByClipName"))
        _loopingPool->StopAllByClipName(clipName);
}

void SoundFacade::StopLoopingAudioByAudioSource(Orvel::AudioSource* source)
{
    // The null test comes first, so a null source is ignored without a warning even before
    // initialisation.
    if (!source || !Ready("StopLoopingAudioByAudioSource"))
        return;
    // Stopping goes through the owning voice where there is one, because stopping only the source
    // would leave a delayed voice free to start later. The looping pool is searched first, then
    // the one-shot pool.
    SoundFacadePooledElement* voice = _loopingPool->FindBySource(source);
    if (!voice)
        voice = _oneShotPool->FindBySource(source);
    if (voice)
        voice->Stop();
    else
        source->Stop();
}

void SoundFacade::StopAllLoopingAudio()
{
    if (Ready("StopAllLoopingAudio"))
        _loopingPool->StopAll();
}

/* LISTENER */

void SoundFacade::MakeAudioListenerTrackTransform(Orvel::GameObject* followTarget)
{
    // Only stores the target, with no Ready test, so it can be called before initialisation;
    // OnAfterUpdate applies it once a listener exists.
    _audioListenerFollowTransform = followTarget;
}
} // namespace KorvaEngine
