// The sound facade's music: two looping tracks, switched at once or cross-faded by moving the exposed
// mixer parameters "Music1Volume" and "Music2Volume" along the circular easing curves.

#include "sound/SoundFacade.h"

#include "core/math/Easing.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <cmath>

namespace KorvaEngine
{
namespace
{
float MusicLerp(float a, float b, float w)
{
    return a + (b - a) * w;
}

/// A fade of this length runs over time; anything else (0, negative, not a number) switches at once.
bool IsMusicFadeTime(float seconds)
{
    // The accepted length becomes the divisor in UpdateMusicFade. Zero would divide by zero, and
    // with an infinite length the progress would stay at 0 and the fade would not end.
    return std::isfinite(seconds) && seconds > 0.0f;
}
} // namespace

bool SoundFacade::_pMusicMuted() const
{
    // Until both sources exist the stored flag answers; after that the sources do, and one muted
    // track is enough for true.
    if (!_asMusic1 || !_asMusic2)
        return _musicMuted;
    return _asMusic1->Mute() || _asMusic2->Mute();
}

void SoundFacade::_pMusicMuted(bool muted)
{
    _musicMuted = muted;
    if (_asMusic1)
        _asMusic1->SetMute(muted);
    if (_asMusic2)
        _asMusic2->SetMute(muted);
}

float SoundFacade::GetMusicVolumeDb(int track) const
{
    // A track number other than 1 means track 2, here and in SetMusicVolumeDb. Without a group or
    // parameter the result stays MIN_DB, and a fade then counts from there.
    Orvel::AudioMixerGroup* group = track == 1 ? mixerMusicTrack1 : mixerMusicTrack2;
    const std::string_view parameter = track == 1 ? MIXER_PARAM_MUSIC1_VOL : MIXER_PARAM_MUSIC2_VOL;
    float db = MIN_DB;
    if (group && group->Mixer().HasParameter(parameter))
        group->Mixer().GetFloat(parameter, db);
    return db;
}

void SoundFacade::SetMusicVolumeDb(int track, float db)
{
    Orvel::AudioMixerGroup* group = track == 1 ? mixerMusicTrack1 : mixerMusicTrack2;
    if (group)
        group->Mixer().SetFloat(track == 1 ? MIXER_PARAM_MUSIC1_VOL : MIXER_PARAM_MUSIC2_VOL, db);
}

void SoundFacade::StartTrack(Orvel::AudioSource& source, const SoundFacadeMusicInfo& group)
{
    source.SetClip(group.GetClip());
    // Undoes the zero volume that StopTrack leaves on the source; without it a reused track would
    // stay silent.
    source.SetVolume(group.volume);
    source.SetPan(group.pan);
    if (source.Clip())
        source.Play();
    else
        source.Stop();
}

void SoundFacade::StopTrack(Orvel::AudioSource& source)
{
    source.SetVolume(0.0f);
    source.Stop();
}

void SoundFacade::PlayMusic(std::string_view soundGroupID, float crossFadeTime, bool allowRetrigger)
{
    if (!Ready("PlayMusic"))
        return;
    const auto it = _musicLookup.find(soundGroupID);
    if (it == _musicLookup.end())
    {
        Orvel::LogError(std::string(LOG_TAG) + "No music group '" + std::string(soundGroupID) + "'");
        return;
    }
    const SoundFacadeMusicInfo* group = it->second;
    // Asking for the current group again is ignored unless allowRetrigger is set; then it starts
    // again like any other.
    if (group == _currentMusicGroup && !allowRetrigger)
        return;
    _currentMusicGroup = group;

    if (IsMusicFadeTime(crossFadeTime))
    {
        // Both ramps begin at the levels in force now, so a request in the middle of a fade
        // carries on from there without a jump in level.
        _music1FadeStartDB = GetMusicVolumeDb(1);
        _music2FadeStartDB = GetMusicVolumeDb(2);
        _musicFadeStartTime = _pRealTime();
        _musicFadeDuration = crossFadeTime;
        // The new music goes to the track that is not current, leaving the old one playing while
        // it fades. From NONE, as from TRACK2, that is track 1.
        if (_currentMusicState == EMUSIC_STATE::TRACK1)
        {
            _currentMusicState = EMUSIC_STATE::TRACK2;
            StartTrack(*_asMusic2, *group);
        }
        else
        {
            _currentMusicState = EMUSIC_STATE::TRACK1;
            StartTrack(*_asMusic1, *group);
        }
        _isMusicFading = true;
        return;
    }

    // At once; a fade that is running goes on, towards the new state's targets.
    if (_currentMusicState == EMUSIC_STATE::TRACK1)
    {
        StopTrack(*_asMusic1);
        SetMusicVolumeDb(1, MIN_DB);
        SetMusicVolumeDb(2, MAX_DB);
        StartTrack(*_asMusic2, *group);
        _currentMusicState = EMUSIC_STATE::TRACK2;
    }
    else
    {
        SetMusicVolumeDb(1, MAX_DB);
        SetMusicVolumeDb(2, MIN_DB);
        StopTrack(*_asMusic2);
        StartTrack(*_asMusic1, *group);
        _currentMusicState = EMUSIC_STATE::TRACK1;
    }
}

void SoundFacade::FadeMusicOut(float fadeTime)
{
    if (!Ready("FadeMusicOut"))
        return;
    if (IsMusicFadeTime(fadeTime))
    {
        // Nothing stops yet: with the state NONE, UpdateMusicFade lowers both tracks and, at the
        // end, stops them and forgets the group.
        _isMusicFading = true;
        _currentMusicState = EMUSIC_STATE::NONE;
        _musicFadeStartTime = _pRealTime();
        _musicFadeDuration = fadeTime;
        _music1FadeStartDB = GetMusicVolumeDb(1);
        _music2FadeStartDB = GetMusicVolumeDb(2);
        return;
    }
    StopTrack(*_asMusic1);
    StopTrack(*_asMusic2);
    SetMusicVolumeDb(1, MIN_DB);
    SetMusicVolumeDb(2, MIN_DB);
    _currentMusicGroup = nullptr;
    _currentMusicState = EMUSIC_STATE::NONE;
    // Ends a running fade as well, so that its ramp does not go on writing levels after the stop.
    _isMusicFading = false;
}

void SoundFacade::UpdateMusicFade()
{
    const float t = static_cast<float>(_pRealTime() - _musicFadeStartTime);
    const float p = t / _musicFadeDuration;
    // The last update can overshoot the end, so the exact targets are written here instead of a
    // curve value. The outgoing track plays until this point and is stopped only after its level
    // is down.
    if (p >= 1.0f)
    {
        switch (_currentMusicState)
        {
        case EMUSIC_STATE::TRACK1:
            SetMusicVolumeDb(2, MIN_DB);
            SetMusicVolumeDb(1, MAX_DB);
            _asMusic2->Stop();
            break;
        case EMUSIC_STATE::TRACK2:
            SetMusicVolumeDb(1, MIN_DB);
            SetMusicVolumeDb(2, MAX_DB);
            _asMusic1->Stop();
            break;
        case EMUSIC_STATE::NONE:
            SetMusicVolumeDb(1, MIN_DB);
            SetMusicVolumeDb(2, MIN_DB);
            _asMusic1->Stop();
            _asMusic2->Stop();
            // Forgetting the group lets PlayMusic start the same music again without
            // allowRetrigger.
            _currentMusicGroup = nullptr;
            break;
        }
        _isMusicFading = false;
        return;
    }
    using E = Easing::EaseType;
    // On the usual circular curves p = 0.5 gives about 0.13 for in and 0.87 for out: the rising
    // track gains most of its level early and the falling one drops mostly late, so the two
    // overlap. A rise from -40 to 0 would then stand at about -5.4.
    const float in = Easing::CalculateTime(E::EaseInCircle, p, 1.0f);
    const float out = Easing::CalculateTime(E::EaseOutCircle, p, 1.0f);
    switch (_currentMusicState)
    {
    case EMUSIC_STATE::TRACK1:
        SetMusicVolumeDb(1, MusicLerp(_music1FadeStartDB, MAX_DB, out));
        SetMusicVolumeDb(2, MusicLerp(_music2FadeStartDB, MIN_DB, in));
        break;
    case EMUSIC_STATE::TRACK2:
        SetMusicVolumeDb(1, MusicLerp(_music1FadeStartDB, MIN_DB, in));
        SetMusicVolumeDb(2, MusicLerp(_music2FadeStartDB, MAX_DB, out));
        break;
    case EMUSIC_STATE::NONE:
        SetMusicVolumeDb(1, MusicLerp(_music1FadeStartDB, MIN_DB, in));
        SetMusicVolumeDb(2, MusicLerp(_music2FadeStartDB, MIN_DB, in));
        break;
    }
}
} // namespace KorvaEngine
