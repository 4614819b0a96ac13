/*
 * Plays one sound effect at a time on its own audio source, from request to completion. LoadAudio
 * stores the request and starts it at once or leaves it to UpdateElement, which starts it when its
 * delay has run out and reports completion when the source is silent. The start time and the
 * started flag carry this state between calls; Stop makes the start time negative to cancel a
 * sound that has not begun. Setup must come first, as it supplies the source.
 */
#include "sound/SoundFacadePooledElement.h"

#include "sound/SoundFacade.h"
#include "sound/SoundFacadeSoundEffectInfo.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace KorvaEngine
{
ORVEL_REGISTER_PLAIN_TYPE(SoundFacadePooledElement, Orvel::Behaviour);

int SoundFacadePooledElement::_pPriority() const
{
    return _soundEffectInfo ? _soundEffectInfo->poolPriority : 0;
}

void SoundFacadePooledElement::_pTag(Tag tag)
{
    if (tag)
        _tag.emplace(*tag);
    else
        _tag.reset();
}

Orvel::GameObject* SoundFacadePooledElement::_pTrackableTransform() const
{
    return _trackableTransform.Get();
}

bool SoundFacadePooledElement::_pIsFinished() const
{
    if (_startTime < 0.0)
        return true;
    // A voice waiting out its delay is silent but not finished, hence the started flag.
    return _startedPlaying && !(_audioSource && _audioSource->IsPlaying());
}

void SoundFacadePooledElement::Setup(Orvel::AudioSource& source, const SoundFacade* facade)
{
    _audioSource = &source;
    _audioSource->playOnEnable = false;
    _facade = facade;
}

Orvel::AudioSource* SoundFacadePooledElement::LoadAudio(
    const SoundFacadeSoundEffectInfo& src, float delay, DOnCompleted onCompleted,
    DOnCompletedBespoke onCompletedBespoke, Tag tagName,
    const std::shared_ptr<SoundSpawnBehaviourBase>& soundSpawnBehaviour, const glm::vec3& position,
    Orvel::GameObject* tf, bool isModified, bool isLoop)
{
    _audioSource->SetClip(src.GetClip());
    _audioSource->SetOutputGroup(src.mixer);
    _audioSource->SetLoop(isLoop);

    _spawnBehaviour = soundSpawnBehaviour;
    _onCompletedBespoke = std::move(onCompletedBespoke);
    _pTag(tagName);
    // Only the address is kept, so src must outlive the voice's use of it.
    _soundEffectInfo = &src;
    _onCompleted = std::move(onCompleted);

    transform().SetPosition(position);
    _trackableTransform = tf;
    // Placed now and not at the next late update, because the sound may start further down in this
    // call.
    if (tf)
        transform().SetPosition(tf->transform().Position());

    // With isModified set and a spawn behaviour that does not retrigger, the present sound carries
    // on: start time and started flag stay as they are, and OnSoundContinue runs in place of a new
    // start.
    const bool retrigger = !_spawnBehaviour || _spawnBehaviour->_pRetrigger();
    if (!isModified || retrigger)
    {
        _startTime = SoundFacade::_pRealTime() + static_cast<double>(delay);
        _startedPlaying = false;
    }
    if (isModified && !retrigger)
    {
        if (_spawnBehaviour)
            _spawnBehaviour->OnSoundContinue(*_audioSource);
    }
    else if (delay == 0.0f)
        StartPlaying();
    return _audioSource;
}

void SoundFacadePooledElement::StartPlaying()
{
    _startedPlaying = true;
    if (_soundEffectInfo)
    {
        _soundEffectInfo->ApplyTo(*_audioSource);
        // Read at each start because UpdateMuteStates passes over idle voices.
        _audioSource->SetMute(_facade && _facade->GetSFXChannelMute(_soundEffectInfo->mixer));
    }
    // A group without clips takes its voice but plays nothing: it completes at the next update.
    if (_audioSource->Clip())
        _audioSource->Play();
    else
        _audioSource->Stop();
    if (_spawnBehaviour)
        _spawnBehaviour->OnSoundPlay(*_audioSource);
}

void SoundFacadePooledElement::UpdateElement()
{
    if (SoundFacade::_pRealTime() < _startTime)
        return;
    if (_startTime >= 0.0 && !_startedPlaying)
    {
        StartPlaying();
        return;
    }
    if (_audioSource->IsPlaying())
        return;
    // Back to the pool before the requester hears of it, so that a requester who plays again may be given
    // this very voice without it being returned a second time afterwards.
    DOnCompletedBespoke bespoke = std::move(_onCompletedBespoke);
    _onCompletedBespoke = nullptr;
    const SoundFacadeSoundEffectInfo* info = _soundEffectInfo;
    if (_onCompleted)
        _onCompleted(*this);
    if (bespoke && info)
        bespoke(*info);
}

void SoundFacadePooledElement::LateUpdateElement()
{
    if (Orvel::GameObject* target = _trackableTransform.Get())
        transform().SetPosition(target->transform().Position());
}

void SoundFacadePooledElement::Stop()
{
    _audioSource->Stop();
    // UpdateElement completes a stopped voice once it sees the source silent. One that has not
    // started would still wait and then play, so the negative start time makes it skip both steps.
    if (!_startedPlaying)
        _startTime = -1.0;
}

void SoundFacadePooledElement::OnHijack()
{
    _audioSource->Stop();
    _startedPlaying = false;
    // The former requester is not told that its sound was cut off; LoadAudio sets the next
    // callback.
    _onCompletedBespoke = nullptr;
}
} // namespace KorvaEngine
