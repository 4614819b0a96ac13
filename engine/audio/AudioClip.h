#pragma once
// A sound decoded into memory: interleaved float frames (mono or stereo) at one sample rate. Clips are
// immutable once made and shared; a voice that plays one keeps it alive until the mixer has let go.
//
// Each clip is listed in the asset registry from its making to its destruction. The mixing thread only
// ever sees a raw pointer to a clip; every owning pointer lives on the main thread (the voice slots,
// the clip cache, the sound pools), so a clip is never destroyed — and never takes the registry's
// lock — on the mixing thread.

#include "engine/assets/AssetRegistration.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{
class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip
{
public:
    static constexpr std::string_view LOG_TAG = "[AudioClip] ";

    /// Loads a WAV or Ogg Vorbis file (recognised by its content) and resamples it to `targetRate`
    /// (0 keeps the file's rate). Missing or corrupt file: one error line, none.
    static AudioClipPtr Load(const std::string& path, int targetRate);
    /// As Load, with the reason for a failure in `err` instead of the log. `reportName` is what the asset
    /// report calls the clip (its asset path, say); empty: the clip's name.
    static AudioClipPtr LoadQuiet(const std::string& path, int targetRate, std::string& err,
                                  const std::string& reportName = {});
    /// As Load, from bytes already in memory; `name` becomes the clip's name.
    static AudioClipPtr FromMemory(std::string name, std::span<const std::uint8_t> bytes, int targetRate);
    static AudioClipPtr FromMemoryQuiet(std::string name, std::span<const std::uint8_t> bytes, int targetRate,
                                        std::string& err);
    /// Wraps samples made by code (tones, silence). Bad channel count or rate: one error line, none.
    static AudioClipPtr FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                    int sampleRate);

    /// The file name without folder and extension, or the name given.
    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    std::int64_t Frames() const { return _frames; }
    /// Length in seconds.
    double Length() const { return _sampleRate > 0 ? static_cast<double>(_frames) / _sampleRate : 0.0; }
    const float* Samples() const { return _samples.data(); }
    std::size_t MemoryBytes() const { return _samples.size() * sizeof(float); }
    /// How the engine keeps clips: decoded to samples when loaded.
    static constexpr const char* LOAD_TYPE = "DecompressOnLoad";

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate,
              const std::string& reportName);
    static AudioClipPtr Decode(std::string name, std::span<const std::uint8_t> bytes, int targetRate,
                               std::string& reason, const std::string& reportName);

    std::string _name;
    std::vector<float> _samples;
    int _channels = 1;
    int _sampleRate = 0;
    std::int64_t _frames = 0;
    AssetRegistration _registration;
};
} // namespace Orvel
