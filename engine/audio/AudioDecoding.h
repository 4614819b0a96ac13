#pragma once
// Decoders from file bytes to float frames, and the resampler that brings clips to the output rate.
// Each decoder checks every size and offset against the bytes it was given.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Orvel::AudioDecoding
{
struct DecodedAudio
{
    std::vector<float> samples; // interleaved
    int channels = 0;
    int sampleRate = 0;
};

enum class Format
{
    Unknown,
    Wav,
    Ogg,
};

/// Recognises the container from its first bytes.
Format Detect(std::span<const std::uint8_t> bytes);

/// PCM 8/16/24/32-bit or float 32/64-bit, mono or stereo. Returns false and fills `error` when the data
/// is not such a file.
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
/// Ogg Vorbis, mono or stereo. Returns false and fills `error` on corrupt data.
bool DecodeOgg(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);

/// Linear-interpolating sample-rate conversion; returns the input unchanged when the rates match.
std::vector<float> Resample(const std::vector<float>& interleaved, int channels, int fromRate, int toRate);
} // namespace Orvel::AudioDecoding
