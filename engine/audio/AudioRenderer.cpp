/*
 * Mixes voices into an interleaved stereo float buffer, steered by commands popped from a queue.
 * Render applies the waiting commands first, then clears the buffer and lets MixVoice add each
 * running voice to it. A voice slot is reused, so each start stamps it with a generation, and
 * later commands for that voice act only if they carry the same one. Positions, ended generations
 * and the count of applied commands are published through atomics, so other threads can read them
 * without touching the voices.
 */
#include "engine/audio/AudioRenderer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvel
{
// The arrays are sized from _voiceCount and _groupCount, and members initialise in declaration
// order, so both counts must be declared ahead of the arrays.
AudioRenderer::AudioRenderer(int voiceCount, int groupCount, std::size_t commandCapacity)
    : _commands(commandCapacity), _voiceCount(std::max(voiceCount, 1)), _groupCount(std::max(groupCount, 1)),
      _voices(std::make_unique<Voice[]>(_voiceCount)), _status(std::make_unique<VoiceStatus[]>(_voiceCount)),
      _groupGains(std::make_unique<float[]>(_groupCount))
{
    // make_unique leaves the gains at zero, which would silence each group until its first
    // SetGroupGain. The mixer also counts on slots starting at 1 and does not send that value.
    std::fill_n(_groupGains.get(), _groupCount, 1.0f);
}

std::uint32_t AudioRenderer::EndedGeneration(int voice) const
{
    if (voice < 0 || voice >= _voiceCount)
        return 0;
    // Pairs with the release store in End.
    return _status[voice].ended.load(std::memory_order_acquire);
}

double AudioRenderer::VoicePosition(int voice) const
{
    if (voice < 0 || voice >= _voiceCount)
        return 0.0;
    return _status[voice].position.load(std::memory_order_relaxed);
}

void AudioRenderer::ProcessCommands()
{
    AudioCommand command;
    while (_commands.TryPop(command))
    {
        Apply(command);
        ++_appliedCount;
    }
    // Stored once the queue is drained, with release order, so a reader that sees a count of N
    // also sees the effects of the first N commands.
    _processed.store(_appliedCount, std::memory_order_release);
}

// Finds the voice a command was meant for. A command left over from an earlier sound in the same
// slot has another generation and gets null, so it cannot stop or change the new sound.
AudioRenderer::Voice* AudioRenderer::Target(const AudioCommand& command)
{
    if (command.index < 0 || command.index >= _voiceCount)
        return nullptr;
    Voice& voice = _voices[command.index];
    return voice.generation == command.generation ? &voice : nullptr;
}

void AudioRenderer::Apply(const AudioCommand& command)
{
    switch (command.type)
    {
    case AudioCommand::Type::StartVoice:
    {
        if (command.index < 0 || command.index >= _voiceCount || command.clip == nullptr)
            return;
        Voice& voice = _voices[command.index];
        // Resets the whole slot, so no delay, pause or gain of the previous sound carries over. A
        // sound still playing there is cut off without its end being recorded.
        voice = Voice{};
        voice.clip = command.clip;
        voice.generation = command.generation;
        voice.active = true;
        voice.position = std::clamp(command.value, 0.0, static_cast<double>(command.clip->Frames()));
        voice.delay = std::max<std::int64_t>(command.frames, 0);
        voice.params = command.params;
        _status[command.index].position.store(voice.position, std::memory_order_relaxed);
        return;
    }
    // Unlike End, a stop does not publish an ended generation; that is kept for voices that run
    // out in MixVoice.
    case AudioCommand::Type::StopVoice:
        if (Voice* voice = Target(command))
        {
            voice->active = false;
            voice->clip = nullptr;
        }
        return;
    case AudioCommand::Type::SetVoiceParams:
        if (Voice* voice = Target(command))
            voice->params = command.params;
        return;
    case AudioCommand::Type::PauseVoice:
        if (Voice* voice = Target(command))
            voice->paused = command.flag;
        return;
    case AudioCommand::Type::SeekVoice:
        // A stopped or ended voice keeps its generation but has no clip, so the clip must be
        // checked as well.
        if (Voice* voice = Target(command); voice != nullptr && voice->clip != nullptr)
        {
            voice->position = std::clamp(command.value, 0.0, static_cast<double>(voice->clip->Frames()));
            _status[command.index].position.store(voice->position, std::memory_order_relaxed);
        }
        return;
    case AudioCommand::Type::SetGroupGain:
        if (command.index >= 0 && command.index < _groupCount)
            _groupGains[command.index] = static_cast<float>(command.value);
        return;
    case AudioCommand::Type::SetListenerGain:
        _listenerGain = static_cast<float>(command.value);
        return;
    case AudioCommand::Type::SetListenerPaused:
        _listenerPaused = command.flag;
        return;
    }
}

void AudioRenderer::Render(float* stereo, int frames)
{
    // Commands are applied even when no frames are wanted or the listener is paused, so the queue
    // keeps draining.
    ProcessCommands();
    if (frames <= 0)
        return;
    if (stereo != nullptr)
        std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    // The buffer is already silent here. Skipping the voices leaves their positions and start
    // delays where they are.
    if (_listenerPaused)
        return;
    for (int i = 0; i < _voiceCount; ++i)
    {
        Voice& voice = _voices[i];
        if (!voice.active || voice.paused)
            continue;
        MixVoice(i, stereo, frames);
        _status[i].position.store(voice.position, std::memory_order_relaxed);
    }
}

// The clip pointer is dropped before the generation is published, so a reader that sees the end
// also knows this voice no longer uses the clip.
void AudioRenderer::End(int index)
{
    Voice& voice = _voices[index];
    voice.active = false;
    voice.clip = nullptr;
    _status[index].ended.store(voice.generation, std::memory_order_release);
}

void AudioRenderer::MixVoice(int index, float* stereo, int frames)
{
    Voice& voice = _voices[index];
    const AudioClip& clip = *voice.clip;
    const std::int64_t clipFrames = clip.Frames();
    if (clipFrames <= 0)
    {
        End(index);
        return;
    }

    int first = 0;
    if (voice.delay > 0)
    {
        // The delay is counted in output frames and can end inside a block. A delay of 300 with
        // blocks of 256 skips the first block whole, leaves 44, and starts at frame 44 of the
        // next.
        const std::int64_t skip = std::min<std::int64_t>(voice.delay, frames);
        voice.delay -= skip;
        first = static_cast<int>(skip);
        if (first == frames)
            return;
    }

    const AudioVoiceParams& p = voice.params;
    const float groupGain = p.group >= 0 && p.group < _groupCount ? _groupGains[p.group] : 1.0f;
    const float gain = p.gain * groupGain * _listenerGain;
    const float pan = std::clamp(p.pan, -1.0f, 1.0f);
    // Panning lowers the far side and leaves the near one at full gain: a pan of 0.5 gives left
    // 0.5 and right 1, and 0 gives 1 on both.
    const float targetLeft = gain * std::min(1.0f, 1.0f - pan);
    const float targetRight = gain * std::min(1.0f, 1.0f + pan);
    // A voice mixed for the first time starts at its target gains instead of ramping towards them.
    if (voice.fresh)
    {
        voice.gainLeft = targetLeft;
        voice.gainRight = targetRight;
        voice.fresh = false;
    }
    // Clip frames to advance per output frame: a 24000 Hz clip at pitch 1 into a 48000 Hz output
    // moves 0.5 frames each time.
    const double step = static_cast<double>(p.pitch) * clip.SampleRate() / _outputRate;
    const double length = static_cast<double>(clipFrames);
    const int count = frames - first;
    if (voice.position >= length)
    {
        // Started or sought to the very end.
        if (!p.loop)
        {
            End(index);
            return;
        }
        voice.position = std::fmod(voice.position, length);
    }

    // With no buffer to fill, the voice still moves on by the whole block, so loops and ends keep
    // their timing.
    if (stereo == nullptr)
    {
        voice.position += step * count;
        voice.gainLeft = targetLeft;
        voice.gainRight = targetRight;
        if (voice.position >= length)
        {
            if (p.loop)
                voice.position = std::fmod(voice.position, length);
            else
                End(index);
        }
        return;
    }

    // Gain changes ramp across the block so that a level change does not click.
    const float rampLeft = (targetLeft - voice.gainLeft) / count;
    const float rampRight = (targetRight - voice.gainRight) / count;
    float left = voice.gainLeft;
    float right = voice.gainRight;
    const float* samples = clip.Samples();
    const int channels = clip.Channels();
    double position = voice.position;
    bool ended = false;
    for (int f = first; f < frames; ++f)
    {
        const auto i0 = static_cast<std::int64_t>(position);
        std::int64_t i1 = i0 + 1;
        // Past the last frame, a loop blends into frame 0 for a smooth seam, while a single play
        // repeats the last frame rather than reading beyond the samples.
        if (i1 >= clipFrames)
            i1 = p.loop ? 0 : clipFrames - 1;
        const float frac = static_cast<float>(position - static_cast<double>(i0));
        float sampleLeft;
        float sampleRight;
        if (channels == 1)
        {
            // Linear interpolation: position 10.25 gives three quarters of frame 10 and one
            // quarter of frame 11.
            sampleLeft = samples[i0] + (samples[i1] - samples[i0]) * frac;
            sampleRight = sampleLeft;
        }
        else
        {
            const float* a = samples + i0 * 2;
            const float* b = samples + i1 * 2;
            sampleLeft = a[0] + (b[0] - a[0]) * frac;
            sampleRight = a[1] + (b[1] - a[1]) * frac;
        }
        stereo[2 * f] += sampleLeft * left;
        stereo[2 * f + 1] += sampleRight * right;
        left += rampLeft;
        right += rampRight;

        position += step;
        if (position >= length)
        {
            if (!p.loop)
            {
                ended = true;
                break;
            }
            // fmod also copes with a step longer than the clip: position 250 in a clip of 100
            // frames wraps to 50.
            position = std::fmod(position, length);
        }
    }
    voice.position = position;
    // Set to the exact targets, so rounding in the ramp does not build up from block to block.
    voice.gainLeft = targetLeft;
    voice.gainRight = targetRight;
    if (ended)
        End(index);
}
} // namespace Orvel
