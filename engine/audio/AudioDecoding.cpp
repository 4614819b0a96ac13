/*
 * Recognises WAV and Ogg data by its leading bytes, decodes it to interleaved floats and changes
 * sample rates. DecodeWav walks the file's chunks, checks the format as a whole and then converts
 * sample by sample; DecodeOgg hands the stream to stb_vorbis and converts its 16-bit output. Both
 * accept only mono or stereo at rates from 1 to MAX_RATE, and write to out only after their checks
 * pass. Resample is a separate step for the caller, and the functions share no state.
 */
#include "engine/audio/AudioDecoding.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Orvel::AudioDecoding
{
namespace
{
constexpr int MAX_RATE = 768000;
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_FLOAT = 3;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// Builds the value byte by byte, low byte first, so neither the host's byte order nor the
// pointer's alignment matters: 34 12 in the file reads as 0x1234.
std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Widened to unsigned before shifting, because a top byte of 0x80 or more shifted by 24 would
    // not fit an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Reads four bytes unconditionally, so callers check the remaining length first.
bool Tag(const std::uint8_t* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// Decoded samples feed the mixer directly, so anything that is not a finite number becomes silence.
float Finite(double v)
{
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

// Expects a format and bit size that DecodeWav has accepted, and reads bits / 8 bytes. Integer
// samples are scaled to -1..1; float samples keep their value, even beyond that range.
float ReadSample(const std::uint8_t* p, std::uint16_t format, int bits)
{
    if (format == WAVE_FORMAT_FLOAT)
    {
        if (bits == 32)
        {
            float f;
            std::uint32_t u = ReadU32(p);
            // Copies the bits, as a pointer cast between these types would break the aliasing
            // rules.
            std::memcpy(&f, &u, sizeof f);
            return Finite(f);
        }
        std::uint64_t u =
            static_cast<std::uint64_t>(ReadU32(p)) | (static_cast<std::uint64_t>(ReadU32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return Finite(d);
    }
    switch (bits)
    {
    case 8:
        // 8-bit WAV samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
    case 24:
    {
        std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Extends the sign of a 24-bit value: FF FF FF reads as 16777215, and subtracting 16777216
        // gives -1.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        // Divides as double so that rounding to float happens only once, at the end.
        return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
    }
}
} // namespace

Format Detect(std::span<const std::uint8_t> bytes)
{
    // Bytes 4 to 7 hold the RIFF size, which is not checked here.
    if (bytes.size() >= 12 && Tag(bytes.data(), "RIFF") && Tag(bytes.data() + 8, "WAVE"))
        return Format::Wav;
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS"))
        return Format::Ogg;
    return Format::Unknown;
}

bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error)
{
    if (Detect(bytes) != Format::Wav)
    {
        error = "not a RIFF/WAVE file";
        return false;
    }
    const std::uint8_t* base = bytes.data();
    const std::size_t size = bytes.size();

    bool haveFormat = false;
    std::uint16_t format = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    // Chunks start after the 12-byte RIFF header, each with a 4-byte tag and a 4-byte size.
    std::size_t offset = 12;
    while (offset + 8 <= size)
    {
        const std::uint8_t* chunk = base + offset;
        const std::size_t chunkSize = ReadU32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
        const std::size_t available = size - offset - 8;
        if (Tag(chunk, "fmt "))
        {
            if (chunkSize < 16 || chunkSize > available)
            {
                error = "truncated format chunk";
                return false;
            }
            const std::uint8_t* f = chunk + 8;
            format = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            if (format == WAVE_FORMAT_EXTENSIBLE)
            {
                if (chunkSize < 40)
                {
                    error = "truncated extensible format chunk";
                    return false;
                }
                // In the extensible layout the real format code is the first two bytes of the
                // sub-format GUID, 24 bytes into the chunk body; the 40-byte check above covers
                // this read.
                format = ReadU16(f + 24);
            }
            haveFormat = true;
        }
        else if (Tag(chunk, "data") && data == nullptr)
        {
            // Streaming writers leave the size unset; take what the file holds.
            data = chunk + 8;
            dataSize = chunkSize < available ? chunkSize : available;
        }
        // A chunk that reaches or claims to pass the end is the last one. Stopping here also keeps
        // offset from ever moving beyond size.
        if (chunkSize >= available)
            break;
        // Chunks are padded to even length, so a 5-byte body advances 8 + 5 + 1 = 14 bytes.
        offset += 8 + chunkSize + (chunkSize & 1);
    }

    // Checked after the walk, so the format chunk may come before or after the data.
    if (!haveFormat)
    {
        error = "no format chunk";
        return false;
    }
    if (data == nullptr)
    {
        error = "no data chunk";
        return false;
    }
    if (format != WAVE_FORMAT_PCM && format != WAVE_FORMAT_FLOAT)
    {
        error = "unsupported sample format " + std::to_string(format);
        return false;
    }
    const bool bitsOk = format == WAVE_FORMAT_PCM ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                                  : (bits == 32 || bits == 64);
    if (!bitsOk)
    {
        error = "unsupported sample size " + std::to_string(bits) + " bits";
        return false;
    }
    if (channels < 1 || channels > 2)
    {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate == 0 || rate > MAX_RATE)
    {
        error = "bad sample rate " + std::to_string(rate);
        return false;
    }
    // For 16-bit stereo this must be 2 * 16 / 8 = 4. The earlier checks make the product non-zero,
    // so a match also rules out dividing by zero below.
    if (blockAlign != channels * bits / 8)
    {
        error = "block size does not match the format";
        return false;
    }

    // Rounds down, dropping an incomplete last frame: 10 bytes in blocks of 4 give 2 frames, and
    // the loop never reads past dataSize.
    const std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
    const int bytesPerSample = bits / 8;
    out.samples.resize(frames * channels);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = ReadSample(data + i * bytesPerSample, format, bits);
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    return true;
}

bool DecodeOgg(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error)
{
    // The decoder takes the length as an int, so a larger input is refused before the cast.
    if (Detect(bytes) != Format::Ogg || bytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        error = "not an Ogg file";
        return false;
    }
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    // Returns frames per channel, or a negative number on failure. The buffer it allocates belongs
    // to this function, so every exit from here on must free it; freeing null does nothing.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || decoded == nullptr)
    {
        std::free(decoded);
        error = "corrupt Ogg Vorbis stream";
        return false;
    }
    if (channels < 1 || channels > 2 || rate <= 0 || rate > MAX_RATE)
    {
        std::free(decoded);
        error = "unsupported Ogg stream (" + std::to_string(channels) + " channels, " + std::to_string(rate) +
                " Hz)";
        return false;
    }
    out.samples.resize(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = decoded[i] / 32768.0f;
    std::free(decoded);
    out.channels = channels;
    out.sampleRate = rate;
    return true;
}

// Interpolates linearly between neighbouring input frames. Equal rates, or a rate or channel count
// that is not positive, return the input unchanged, and less than one whole frame gives an empty
// result.
std::vector<float> Resample(const std::vector<float>& interleaved, int channels, int fromRate, int toRate)
{
    if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || channels <= 0)
        return interleaved;
    const std::size_t inFrames = interleaved.size() / channels;
    if (inFrames == 0)
        return {};
    // Input frames per output frame: 22050 to 44100 gives 0.5, so 100 frames become 200.
    const double ratio = static_cast<double>(fromRate) / toRate;
    const auto outFrames = static_cast<std::size_t>(std::llround(inFrames / ratio));
    std::vector<float> out(outFrames * channels);
    for (std::size_t i = 0; i < outFrames; ++i)
    {
        // Computed from i rather than summed step by step, so rounding errors do not build up.
        const double src = i * ratio;
        std::size_t i0 = static_cast<std::size_t>(src);
        if (i0 >= inFrames)
            i0 = inFrames - 1;
        // The last frame is its own neighbour, which keeps reads inside the input. With 100 frames
        // and a ratio of 0.5, output 3 lies halfway between frames 1 and 2, while output 199 falls
        // at 99.5 and repeats frame 99.
        const std::size_t i1 = i0 + 1 < inFrames ? i0 + 1 : i0;
        const float frac = static_cast<float>(src - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c)
        {
            const float a = interleaved[i0 * channels + c];
            const float b = interleaved[i1 * channels + c];
            out[i * channels + c] = a + (b - a) * frac;
        }
    }
    return out;
}
} // namespace Orvel::AudioDecoding
