/*
 * Manages the main thread's side of a fixed voice pool whose sound is produced by a renderer, fed
 * through a command queue. A start takes a free slot and queues a command; the slot keeps the clip
 * alive until the renderer reports the voice ended or has processed its stop, and only then
 * becomes free. Generations tell successive uses of a slot apart, and counts of pushed and
 * processed commands tell whether the renderer has caught up. Update drives the mixer itself when
 * headless, then resends refused state, retires voices and refreshes emitters, in that order.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
// These values size the vectors and the queue, so they are limited before anything is built. The
// lower bound on bufferFrames also keeps the block loops moving: a block of 0 would never reduce
// the remaining frames.
AudioEngine::Settings Sanitised(AudioEngine::Settings s)
{
    s.sampleRate = std::clamp(s.sampleRate, 8000, 192000);
    s.bufferFrames = std::clamp(s.bufferFrames, 64, 8192);
    s.voiceCount = std::clamp(s.voiceCount, 1, 4096);
    s.groupCount = std::clamp(s.groupCount, 1, 4096);
    s.commandCapacity = std::clamp(s.commandCapacity, 64, 1 << 20);
    return s;
}

std::string Line(std::string_view text)
{
    std::string line(AudioEngine::LOG_TAG);
    line.append(text);
    return line;
}
} // namespace

// The renderer is built before the device, which is handed a reference to it and may start pulling
// from it.
AudioEngine::AudioEngine(const Settings& settings) : _settings(Sanitised(settings))
{
    _renderer = std::make_unique<AudioRenderer>(_settings.voiceCount, _settings.groupCount,
                                                static_cast<std::size_t>(_settings.commandCapacity));
    _renderer->SetOutputRate(_settings.sampleRate);
    _slots.resize(static_cast<std::size_t>(_settings.voiceCount));
    _freeSlots.reserve(_slots.size());
    // Filled from high to low because slots are taken from the back, so voice 0 is used first.
    for (int i = _settings.voiceCount - 1; i >= 0; --i)
        _freeSlots.push_back(i);
    _groupGains.assign(static_cast<std::size_t>(_settings.groupCount), 1.0f);

    if (_settings.openDevice)
    {
        std::string error;
        _device = SdlAudioDevice::Open(*_renderer, _settings.sampleRate, _settings.bufferFrames, error);
        if (!_device)
            LogWarning(Line("No audio device (" + error + "); mixing headless"));
    }
    if (!_device)
        _device = std::make_unique<HeadlessAudioDevice>(_settings.sampleRate);
}

AudioEngine::~AudioEngine()
{
    // The device thread goes first: nothing may mix while voices and clips are torn down.
    _device.reset();
}

/* Device and clock */

bool AudioEngine::IsHeadless() const
{
    return !_device->IsRealtime();
}
int AudioEngine::SampleRate() const
{
    return _device->SampleRate();
}
const char* AudioEngine::DeviceName() const
{
    return _device->Name();
}

void AudioEngine::Update(float unscaledDeltaTime)
{
    if (IsHeadless())
    {
        if (unscaledDeltaTime > 0.0f && std::isfinite(unscaledDeltaTime))
        {
            // Carries the fraction of a frame over so that the headless clock doesn't drift. At
            // 48000 Hz a step of 1/144 s is about 333.33 frames: 333 are mixed now and about 0.33
            // is added to the next step.
            _frameCarry += static_cast<double>(unscaledDeltaTime) * SampleRate();
            auto frames = static_cast<std::int64_t>(_frameCarry);
            _frameCarry -= static_cast<double>(frames);
            // Runs at least once, so a step shorter than one frame still calls Render with 0
            // frames. Larger steps are split: 800 frames with a block size of 512 become 512 and
            // 288.
            do
            {
                const int block = static_cast<int>(std::min<std::int64_t>(frames, _settings.bufferFrames));
                _renderer->Render(nullptr, block);
                frames -= block;
            } while (frames > 0);
        }
        else
        {
            // With no time to advance, queued commands are still taken so that the queue drains
            // and stops can complete.
            _renderer->ProcessCommands();
        }
    }
    ResendRefused();
    // Retiring comes before the refresh so that voices which have just ended are not sent new
    // parameters.
    RetireVoices();
    for (VoiceSlot& slot : _slots)
    {
        if (slot.state == VoiceSlot::State::Playing && slot.owner != nullptr)
            slot.owner->RefreshVoice(_listenerMoved);
    }
    // Cleared only after the loop, as every emitter has to see the same flag.
    _listenerMoved = false;
}

// Leaves _frameCarry alone and doesn't refresh emitters; listener and position changes wait for
// the next Update.
bool AudioEngine::RenderOffline(float* stereo, int frames)
{
    if (!IsHeadless())
    {
        LogError(Line("RenderOffline needs the headless device; the device thread is mixing"));
        return false;
    }
    if (stereo == nullptr || frames < 0)
    {
        LogError(Line("RenderOffline needs a buffer and a frame count of 0 or more"));
        return false;
    }
    int done = 0;
    do
    {
        const int block = std::min(frames - done, _settings.bufferFrames);
        // Two floats per frame: after 512 frames the next block starts at float 1024.
        _renderer->Render(stereo + 2 * static_cast<std::ptrdiff_t>(done), block);
        done += block;
    } while (done < frames);
    ResendRefused();
    RetireVoices();
    return true;
}

/* Clips */

AudioClipPtr AudioEngine::LoadClip(const std::string& path) const
{
    return AudioClip::Load(path, SampleRate());
}

/* Mixers */

AudioMixer* AudioEngine::CreateMixer(std::string name)
{
    // FindGroup splits a path at its first slash, so a mixer name containing one could not be
    // found that way.
    if (name.empty() || name.find('/') != std::string::npos)
    {
        LogError(Line("A mixer needs a name without '/'"));
        return nullptr;
    }
    if (FindMixer(name) != nullptr)
    {
        LogError(Line("A mixer named '" + name + "' exists already"));
        return nullptr;
    }
    // Taken after the name checks, because group slots are not handed back and a rejected name
    // would use one up.
    const int slot = AllocateGroupSlot();
    if (slot < 0)
    {
        LogError(Line("No mixer group slot left for mixer '" + name + "'"));
        return nullptr;
    }
    _mixers.push_back(std::unique_ptr<AudioMixer>(new AudioMixer(*this, std::move(name), slot)));
    return _mixers.back().get();
}

AudioMixer* AudioEngine::FindMixer(std::string_view name) const
{
    for (const auto& mixer : _mixers)
    {
        if (mixer->Name() == name)
            return mixer.get();
    }
    return nullptr;
}

AudioMixerGroup* AudioEngine::FindGroup(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    // "Music/Drums" looks for Drums in the mixer Music alone and does not fall back to other
    // mixers. For "A/B/C" the group name passed on is "B/C".
    if (slash != std::string_view::npos)
    {
        AudioMixer* mixer = FindMixer(path.substr(0, slash));
        return mixer != nullptr ? mixer->FindGroup(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& mixer : _mixers)
    {
        if (AudioMixerGroup* group = mixer->FindGroup(path))
            return group;
    }
    return nullptr;
}

/* Listener */

void AudioEngine::SetListenerVolume(float volume)
{
    if (!std::isfinite(volume))
    {
        LogError(Line("Listener volume must be a number"));
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == _listenerVolume)
        return;
    _listenerVolume = volume;
    AudioCommand command;
    command.type = AudioCommand::Type::SetListenerGain;
    command.value = volume;
    // The new volume is already stored, so a refusal only has to mark it; ResendRefused reads the
    // latest value, however many changes came in between.
    if (!Push(command))
        _listenerDirty = true;
}

void AudioEngine::SetListenerPaused(bool paused)
{
    if (paused == _listenerPaused)
        return;
    _listenerPaused = paused;
    AudioCommand command;
    command.type = AudioCommand::Type::SetListenerPaused;
    command.flag = paused;
    if (!Push(command))
        _listenerDirty = true;
}

void AudioEngine::SetListenerTransform(const glm::vec3& position, const glm::quat& rotation)
{
    // An unchanged transform leaves the flag alone, which spares each positioned voice a
    // recalculation in the next Update.
    if (position == _listenerPosition && rotation == _listenerRotation)
        return;
    _listenerPosition = position;
    _listenerRotation = rotation;
    _listenerMoved = true;
}

/* Voices */

AudioEngine::VoiceSlot* AudioEngine::Slot(VoiceHandle handle)
{
    if (handle.index < 0 || handle.index >= static_cast<int>(_slots.size()))
        return nullptr;
    VoiceSlot& slot = _slots[static_cast<std::size_t>(handle.index)];
    // A handle is good for one play only: after a stop or reuse of the slot, the state or the
    // generation no longer matches and the caller gets null.
    if (slot.generation != handle.generation || slot.state != VoiceSlot::State::Playing)
        return nullptr;
    return &slot;
}

const AudioEngine::VoiceSlot* AudioEngine::Slot(VoiceHandle handle) const
{
    // The cast only shares the lookup; the non-const overload changes nothing.
    return const_cast<AudioEngine*>(this)->Slot(handle);
}

// Nothing in the slot changes until the command is queued, so a refused start leaves the slot free
// and needs no undoing. A failed start returns the default handle, whose index is -1.
AudioEngine::VoiceHandle AudioEngine::StartVoice(AudioEmitter& owner, const AudioClipPtr& clip,
                                                 const AudioVoiceParams& params, double delaySeconds,
                                                 double startSeconds)
{
    if (!clip)
        return {};
    if (_freeSlots.empty())
    {
        // Headless, this thread can process waiting stops now, so their slots may be retired and
        // reused within the same frame. With a device, only what its thread has already finished
        // can be reclaimed.
        if (IsHeadless())
            _renderer->ProcessCommands();
        RetireVoices();
    }
    if (_freeSlots.empty())
    {
        LogWarning(Line("All " + std::to_string(_slots.size()) + " voices are in use; '" + clip->Name() +
                        "' is not played"));
        return {};
    }
    const int index = _freeSlots.back();
    VoiceSlot& slot = _slots[static_cast<std::size_t>(index)];
    // Generation 0 is skipped on wrap-around, as it is the value of an unused slot and of an empty
    // handle.
    std::uint32_t generation = slot.generation + 1;
    if (generation == 0)
        generation = 1;

    AudioCommand command;
    command.type = AudioCommand::Type::StartVoice;
    command.index = index;
    command.generation = generation;
    // A raw pointer travels in the command; the slot's shared reference below is what keeps the
    // clip alive for the mixer.
    command.clip = clip.get();
    // The delay counts output frames while the start position counts clip frames. At 48000 Hz a
    // delay of 0.5 s is 24000 frames.
    command.frames = std::llround(std::max(delaySeconds, 0.0) * SampleRate());
    command.value = std::max(startSeconds, 0.0) * clip->SampleRate();
    command.params = params;
    if (!Push(command))
    {
        LogWarning(Line("The mixer is not taking commands; '" + clip->Name() + "' is not played"));
        return {};
    }
    _freeSlots.pop_back();
    slot.state = VoiceSlot::State::Playing;
    slot.generation = generation;
    slot.clip = clip;
    slot.owner = &owner;
    slot.stopQueued = false;
    slot.knownPosition = command.value;
    // The push has just been counted, so this is the start command's own number; VoiceTime uses it
    // to know when the mixer has applied the start.
    slot.knownSequence = _pushedCommands;
    return VoiceHandle{index, generation};
}

void AudioEngine::StopVoice(VoiceHandle handle)
{
    VoiceSlot* slot = Slot(handle);
    if (slot == nullptr)
        return;
    // Cleared at once, since the emitter may be destroyed while the stop is still waiting.
    slot->owner = nullptr;
    if (_renderer->EndedGeneration(handle.index) == handle.generation)
    {
        // The mixer has let go of it already.
        Release(*slot, handle.index);
        return;
    }
    // The slot and its clip stay reserved until the mixer has handled the stop. A refused stop
    // remains in this state with stopQueued false and ResendRefused tries it again.
    slot->state = VoiceSlot::State::Stopping;
    PushStop(*slot, handle.index);
}

bool AudioEngine::SendVoiceParams(VoiceHandle handle, const AudioVoiceParams& params)
{
    // An outdated handle counts as success, otherwise the emitter would keep retrying for a voice
    // that is gone.
    if (Slot(handle) == nullptr)
        return true; // nothing to update
    AudioCommand command;
    command.type = AudioCommand::Type::SetVoiceParams;
    command.index = handle.index;
    command.generation = handle.generation;
    command.params = params;
    return Push(command);
}

bool AudioEngine::PauseVoice(VoiceHandle handle, bool paused)
{
    if (Slot(handle) == nullptr)
        return true;
    AudioCommand command;
    command.type = AudioCommand::Type::PauseVoice;
    command.index = handle.index;
    command.generation = handle.generation;
    command.flag = paused;
    return Push(command);
}

bool AudioEngine::SeekVoice(VoiceHandle handle, double seconds)
{
    VoiceSlot* slot = Slot(handle);
    if (slot == nullptr)
        return true;
    AudioCommand command;
    command.type = AudioCommand::Type::SeekVoice;
    command.index = handle.index;
    command.generation = handle.generation;
    // Seconds become clip frames, held within the clip: 2.5 s at 48000 Hz is frame 120000, or the
    // clip's end if that is shorter.
    command.value =
        std::clamp(seconds * slot->clip->SampleRate(), 0.0, static_cast<double>(slot->clip->Frames()));
    if (!Push(command))
        return false;
    // Updated only after a successful push; after a refused seek VoiceTime goes on reporting the
    // old course.
    slot->knownPosition = command.value;
    slot->knownSequence = _pushedCommands;
    return true;
}

bool AudioEngine::VoiceActive(VoiceHandle handle) const
{
    // The mixer's published end counts immediately, even though the slot stays Playing until
    // RetireVoices releases it.
    return Slot(handle) != nullptr && _renderer->EndedGeneration(handle.index) != handle.generation;
}

double AudioEngine::VoiceTime(VoiceHandle handle) const
{
    if (!VoiceActive(handle))
        return 0.0;
    const VoiceSlot& slot = *Slot(handle);
    // Until the mixer has reached the last start or seek, its published position may belong to an
    // earlier state. If the seek was command 7 and 6 are processed, the target position is
    // returned instead.
    const double position = _renderer->ProcessedCommands() >= slot.knownSequence
                                ? _renderer->VoicePosition(handle.index)
                                : slot.knownPosition;
    return position / slot.clip->SampleRate();
}

/* Groups */

int AudioEngine::AllocateGroupSlot()
{
    // Slots are given out in rising order, so every index below _groupSlotsUsed is in use;
    // SendGroupGain relies on that for its range check.
    if (_groupSlotsUsed >= _settings.groupCount)
        return -1;
    return _groupSlotsUsed++;
}

void AudioEngine::SendGroupGain(int slot, float gain)
{
    if (slot < 0 || slot >= _groupSlotsUsed)
        return;
    // Stored before the push so that a refused gain can be sent again from here.
    _groupGains[static_cast<std::size_t>(slot)] = gain;
    AudioCommand command;
    command.type = AudioCommand::Type::SetGroupGain;
    command.index = slot;
    command.value = gain;
    if (!Push(command))
        _groupsDirty = true;
}

/* Queue */

bool AudioEngine::Push(const AudioCommand& command)
{
    SpscQueue<AudioCommand>& queue = _renderer->Commands();
    if (!queue.TryPush(command))
    {
        if (!IsHeadless())
        {
            ++_refusedCommands;
            // Warns once per run of refusals; the flag is reset by the next command that gets in.
            if (!_refusing)
                LogWarning(Line("The mixer's command queue is full; changes are retried next frame"));
            _refusing = true;
            return false;
        }
        // Headless: this thread is also the consumer, so make room.
        _renderer->ProcessCommands();
        if (!queue.TryPush(command))
            return false;
    }
    // Counts accepted commands only, because it is compared with the renderer's processed count.
    // Counting a refused one would make slots wait for a command that never arrives.
    ++_pushedCommands;
    _refusing = false;
    return true;
}

bool AudioEngine::PushStop(VoiceSlot& slot, int index)
{
    AudioCommand command;
    command.type = AudioCommand::Type::StopVoice;
    command.index = index;
    command.generation = slot.generation;
    slot.stopQueued = Push(command);
    // Meaningful only when the push succeeded, which is why RetireVoices checks stopQueued first.
    slot.stopSequence = _pushedCommands;
    return slot.stopQueued;
}

void AudioEngine::ResendRefused()
{
    if (_listenerDirty)
    {
        AudioCommand gain;
        gain.type = AudioCommand::Type::SetListenerGain;
        gain.value = _listenerVolume;
        AudioCommand pause;
        pause.type = AudioCommand::Type::SetListenerPaused;
        pause.flag = _listenerPaused;
        // If either command is refused, both are sent again next time; repeating the gain is
        // harmless as it is an absolute value.
        _listenerDirty = !(Push(gain) && Push(pause));
    }
    if (_groupsDirty)
    {
        // Cleared first because SendGroupGain sets it again on refusal, which also ends the loop.
        // The next attempt starts over from slot 0.
        _groupsDirty = false;
        for (int slot = 0; slot < _groupSlotsUsed && !_groupsDirty; ++slot)
            SendGroupGain(slot, _groupGains[static_cast<std::size_t>(slot)]);
    }
    for (std::size_t i = 0; i < _slots.size(); ++i)
    {
        VoiceSlot& slot = _slots[i];
        if (slot.state == VoiceSlot::State::Stopping && !slot.stopQueued)
            PushStop(slot, static_cast<int>(i));
    }
}

void AudioEngine::RetireVoices()
{
    // Read once before the loop; a stop processed during the loop is simply picked up by the next
    // call.
    const std::uint64_t processed = _renderer->ProcessedCommands();
    for (std::size_t i = 0; i < _slots.size(); ++i)
    {
        VoiceSlot& slot = _slots[i];
        const int index = static_cast<int>(i);
        // A playing voice is freed when its own generation has ended; an end published for an
        // earlier use of the slot doesn't match. A stopping voice waits until its stop command has
        // been processed, and with it the start queued before.
        if (slot.state == VoiceSlot::State::Playing && _renderer->EndedGeneration(index) == slot.generation)
            Release(slot, index);
        else if (slot.state == VoiceSlot::State::Stopping && slot.stopQueued &&
                 processed >= slot.stopSequence)
            Release(slot, index);
    }
}

// Call only once the mixer no longer uses the voice, since dropping the clip reference may free
// its samples, and only once per use, or the index would be in the free list twice and two plays
// would share a slot. The generation is kept so that the next start can move past it.
void AudioEngine::Release(VoiceSlot& slot, int index)
{
    slot.state = VoiceSlot::State::Free;
    slot.clip.reset();
    slot.owner = nullptr;
    slot.stopQueued = false;
    _freeSlots.push_back(index);
}
} // namespace Orvel
