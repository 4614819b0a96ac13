#pragma once
// Helpers shared by the audio tests: clips made in memory, WAV bytes written by hand, and a headless
// engine that a test steps like the main loop would.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace AudioTest
{
constexpr int RATE = 48000;

/// A mono clip holding one constant value, so mixed output levels can be read off exactly.
inline Orvel::AudioClipPtr Constant(float seconds, float value = 0.5f, int rate = RATE,
                                    std::string name = "tone")
{
    const auto frames = static_cast<std::size_t>(seconds * rate + 0.5f);
    return Orvel::AudioClip::FromSamples(std::move(name), std::vector<float>(frames, value), 1, rate);
}

inline Orvel::AudioEngine::Settings Headless()
{
    Orvel::AudioEngine::Settings settings;
    settings.openDevice = false;
    settings.sampleRate = RATE;
    return settings;
}

enum class WavFormat : std::uint16_t
{
    Pcm = 1,
    Float = 3,
};

inline void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

/// The bytes of a canonical WAV file; samples are interleaved in -1..1 and quantised to `bits`.
inline std::vector<std::uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits,
                                         WavFormat format = WavFormat::Pcm)
{
    std::vector<std::uint8_t> data;
    for (float s : samples)
    {
        if (format == WavFormat::Float)
        {
            std::uint32_t u;
            std::memcpy(&u, &s, 4);
            PutU32(data, u);
        }
        else if (bits == 8)
            data.push_back(static_cast<std::uint8_t>(static_cast<int>(s * 127.0f) + 128));
        else if (bits == 16)
            PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767.0f)));
        else if (bits == 24)
        {
            const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(s * 8388607.0f));
            data.push_back(static_cast<std::uint8_t>(v & 0xFF));
            data.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
            data.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFF));
        }
        else
            PutU32(data, static_cast<std::uint32_t>(static_cast<std::int32_t>(s * 2147483647.0f)));
    }
    std::vector<std::uint8_t> out;
    out.reserve(44 + data.size());
    PutTag(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, static_cast<std::uint16_t>(format));
    PutU16(out, static_cast<std::uint32_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(rate));
    PutU32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutU16(out, static_cast<std::uint32_t>(channels * bits / 8));
    PutU16(out, static_cast<std::uint32_t>(bits));
    PutTag(out, "data");
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

/// Every sample of an interleaved stereo buffer in [from, to) frames equals left/right within `tolerance`.
inline bool Level(const std::vector<float>& stereo, int from, int to, float left, float right,
                  float tolerance = 1e-5f)
{
    for (int f = from; f < to; ++f)
    {
        if (std::abs(stereo[2 * f] - left) > tolerance || std::abs(stereo[2 * f + 1] - right) > tolerance)
            return false;
    }
    return true;
}
} // namespace AudioTest
