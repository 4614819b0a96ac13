/*
 * Builds immutable clips from files, bytes in memory or samples made by code. File and memory
 * loads meet in Decode, which picks a decoder, resamples if asked and calls the private
 * constructor; FromSamples does its own checks and skips decoding. The constructor also registers
 * the clip, so a clip exists in the registry only after its data has been accepted. Quiet variants
 * return the reason in err, and the others log it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoding.h"
#include "engine/core/Log.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Orvel
{
namespace
{
constexpr int MAX_RATE = 768000;

void Fail(std::string_view name, std::string_view what)
{
    std::string line(AudioClip::LOG_TAG);
    line.append("'").append(name).append("': ").append(what);
    LogError(line);
}
} // namespace

// Needs channels to be non-zero, which both callers ensure before the division. _samples is
// declared before _frames and so is filled first; the moved-from parameter is not used for the
// count. For example, 88200 stereo samples give 44100 frames.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate,
                     const std::string& reportName)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate),
      _frames(static_cast<std::int64_t>(_samples.size() / channels))
{
    AssetRecord record;
    record.kind = AssetKind::AudioClip;
    record.name = reportName.empty() ? _name : reportName;
    record.memSize = static_cast<std::int64_t>(MemoryBytes());
    record.length = static_cast<float>(Length());
    record.channels = _channels;
    record.loadType = LOAD_TYPE;
    // Comes last because the record takes its size and length from members that must already be
    // set.
    _registration = AssetRegistration(std::move(record));
}

AudioClipPtr AudioClip::Load(const std::string& path, int targetRate)
{
    std::string err;
    AudioClipPtr clip = LoadQuiet(path, targetRate, err);
    if (!clip)
        LogError(std::string(LOG_TAG) + err);
    return clip;
}

// The clip is named after the file's stem, so "sounds/hit.wav" becomes "hit", while errors quote
// the full path.
AudioClipPtr AudioClip::LoadQuiet(const std::string& path, int targetRate, std::string& err,
                                  const std::string& reportName)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        err = "'" + path + "': cannot open the file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        err = "'" + path + "': read error";
        return nullptr;
    }
    std::string reason;
    AudioClipPtr clip =
        Decode(std::filesystem::path(path).stem().string(), bytes, targetRate, reason, reportName);
    if (!clip)
        err = "'" + path + "': " + reason;
    return clip;
}

AudioClipPtr AudioClip::FromMemory(std::string name, std::span<const std::uint8_t> bytes, int targetRate)
{
    std::string err;
    AudioClipPtr clip = FromMemoryQuiet(std::move(name), bytes, targetRate, err);
    if (!clip)
        LogError(std::string(LOG_TAG) + err);
    return clip;
}

AudioClipPtr AudioClip::FromMemoryQuiet(std::string name, std::span<const std::uint8_t> bytes, int targetRate,
                                        std::string& err)
{
    std::string reason;
    // Copied before name is moved into Decode, since the error line still needs it.
    const std::string shown = name;
    AudioClipPtr clip = Decode(std::move(name), bytes, targetRate, reason, {});
    if (!clip)
        err = "'" + shown + "': " + reason;
    return clip;
}

AudioClipPtr AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes, int targetRate,
                               std::string& reason, const std::string& reportName)
{
    AudioDecoding::DecodedAudio decoded;
    std::string error;
    bool ok = false;
    // The content decides the decoder, so a wrong file extension does no harm.
    switch (AudioDecoding::Detect(bytes))
    {
    case AudioDecoding::Format::Wav:
        ok = AudioDecoding::DecodeWav(bytes, decoded, error);
        break;
    case AudioDecoding::Format::Ogg:
        ok = AudioDecoding::DecodeOgg(bytes, decoded, error);
        break;
    default:
        error = bytes.empty() ? "empty file" : "neither a WAV nor an Ogg file";
        break;
    }
    if (!ok)
    {
        reason = error;
        return nullptr;
    }
    int rate = decoded.sampleRate;
    // A target of 0, below 0 or above MAX_RATE is not an error: the clip keeps its decoded rate.
    // The rate variable must follow the resampling, or Length() and playback speed would be wrong.
    if (targetRate > 0 && targetRate <= MAX_RATE && targetRate != rate)
    {
        decoded.samples = AudioDecoding::Resample(decoded.samples, decoded.channels, rate, targetRate);
        rate = targetRate;
    }
    // The constructor is private, so std::make_shared could not call it.
    return AudioClipPtr(
        new AudioClip(std::move(name), std::move(decoded.samples), decoded.channels, rate, reportName));
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                    int sampleRate)
{
    // Rejecting bad channel counts here also protects the remainder below and the constructor's
    // division from zero.
    if (channels < 1 || channels > 2 || sampleRate <= 0 || sampleRate > MAX_RATE)
    {
        Fail(name, "needs 1 or 2 channels and a sample rate in 1.." + std::to_string(MAX_RATE));
        return nullptr;
    }
    // Replaces NaN and infinity with silence, as the decoders do for float files.
    for (float& s : interleaved)
        s = std::isfinite(s) ? s : 0.0f;
    // Drops an incomplete last frame: 5 stereo samples become 4, so the sample count is a whole
    // multiple of the channels.
    interleaved.resize(interleaved.size() - interleaved.size() % channels);
    return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate, {}));
}
} // namespace Orvel
