/*
 * Checks how WAV bytes, files and raw samples become an AudioClip, and how bad input is turned
 * away. MakeWav encodes known samples, AudioClip decodes them, and the tests compare the result
 * with what went in. The last argument of FromMemory and Load is the wanted sample rate, where 0
 * keeps the rate of the data. Bad input yields an empty clip and one logged error.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoding.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using namespace AudioTest;
using Orvel::AudioClip;

struct WavCase
{
    // Shown in failure messages and also used as the test's name suffix, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    int channels;
    int bits;
    WavFormat format;
    // Largest allowed difference per sample, sized to the format: a 16-bit step is 1/32768, about
    // 0.00003, under the 0.0001 allowed, while float data must come back exactly.
    float tolerance;
};
// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const WavCase& c, std::ostream* os)
{
    *os << c.name;
}

class WavDecodeTest : public ::testing::TestWithParam<WavCase>
{
};

// Forty interleaved samples make 40 frames in mono and 20 in stereo. Comparing them by index also
// catches swapped channels, since no two samples are alike.
TEST_P(WavDecodeTest, DecodesSamplesInOrder)
{
    const WavCase& c = GetParam();
    std::vector<float> samples;
    for (int i = 0; i < 40; ++i)
        samples.push_back(((i * 37) % 41 - 20) / 21.0f); // spread over -1..1, both signs
    const auto bytes = MakeWav(samples, c.channels, 22050, c.bits, c.format);

    auto clip = AudioClip::FromMemory(c.name, bytes, 0);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Frames(), 40 / c.channels);
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(clip->Samples()[i], samples[i], c.tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         ::testing::Values(WavCase{"pcm8_mono", 1, 8, WavFormat::Pcm, 1.0f / 60},
                                           WavCase{"pcm16_stereo", 2, 16, WavFormat::Pcm, 1e-4f},
                                           WavCase{"pcm24_mono", 1, 24, WavFormat::Pcm, 1e-6f},
                                           WavCase{"pcm32_stereo", 2, 32, WavFormat::Pcm, 1e-6f},
                                           WavCase{"float32_stereo", 2, 32, WavFormat::Float, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipTest, ResamplesToTheTargetRateKeepingItsLength)
{
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 1000.0f;
    auto clip = AudioClip::FromMemory("ramp", MakeWav(ramp, 1, 24000, 32, WavFormat::Float), 48000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->SampleRate(), 48000);
    EXPECT_EQ(clip->Frames(), 2000);
    EXPECT_NEAR(clip->Length(), 1000.0 / 24000.0, 1e-9);
    // Every second output frame lands on an input frame; the ones between are interpolated.
    EXPECT_FLOAT_EQ(clip->Samples()[600], ramp[300]);
    EXPECT_NEAR(clip->Samples()[601], (ramp[300] + ramp[301]) / 2, 1e-6f);
}

TEST(AudioClipTest, LoadsAFileAndNamesItAfterTheFile)
{
    const auto path = std::filesystem::temp_directory_path() / "orvel_audio_clip_test_click.wav";
    {
        // The inner block closes the stream, and so flushes the file, before Load opens it. 480
        // frames at 48000 Hz give the 0.01 s checked below.
        const auto bytes = MakeWav(std::vector<float>(480, 0.25f), 1, 48000, 16);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto clip = AudioClip::Load(path.string(), 48000);
    std::filesystem::remove(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "orvel_audio_clip_test_click");
    EXPECT_NEAR(clip->Length(), 0.01, 1e-9);
}

// The log must also name the file, so that someone reading it can tell which clip was missing.
TEST(AudioClipTest, MissingFileGivesOneErrorAndNoClip)
{
    KfTest::LogCapture log;
    EXPECT_FALSE(AudioClip::Load("/nonexistent/folder/missing.wav", 48000));
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains("missing.wav")) << log.Dump();
}

// Overwrites two bytes in little-endian order, as WAV headers store them: 12 becomes 0x0C, 0x00.
// The vector is taken by value, so the caller's copy stays intact and calls can be nested. offset
// + 1 must lie inside the data; it isn't checked.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    return bytes;
}

TEST(AudioClipTest, CorruptDataGivesOneErrorAndNoClip)
{
    const auto good = MakeWav(std::vector<float>(64, 0.5f), 1, 48000, 16);
    // Offsets in the canonical header: 20 format, 22 channels, 32 block size, 34 bits.
    std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);
    // Ends 10 bytes into the 16-byte format chunk that starts at offset 20.
    std::vector<std::uint8_t> truncatedFormat(good.begin(), good.begin() + 30);
    // Begins with the Ogg page signature, so the data can be recognised as Ogg and still has to
    // fail in decoding.
    std::vector<std::uint8_t> oggGarbage = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 200; ++i)
        oggGarbage.push_back(static_cast<std::uint8_t>(i * 31));
    std::vector<std::uint8_t> bigSize = good;
    bigSize[16] = 0xFF; // fmt chunk claims 0xFFFF0010 bytes
    bigSize[17] = 0xFF;
    bigSize[18] = 0xFF;
    bigSize[19] = 0xFF;

    // Each entry breaks one thing in an otherwise good file. That is why six channels also needs
    // block size 12 (6 channels of 2 bytes): otherwise the block size mismatch could be what
    // refuses it.
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
        {"no data chunk", noData},
        {"truncated format chunk", truncatedFormat},
        {"format chunk larger than the file", bigSize},
        {"zero channels", Patched(good, 22, 0)},
        {"six channels", Patched(Patched(good, 22, 6), 32, 12)},
        {"12-bit samples", Patched(good, 34, 12)},
        {"compressed format", Patched(good, 20, 2)},
        {"block size mismatch", Patched(good, 32, 7)},
        {"Ogg page of garbage", oggGarbage},
    };
    for (const auto& c : cases)
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(AudioClip::FromMemory("bad", c.bytes, 48000)) << c.what;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << c.what << ": " << log.Dump();
    }
}

// Goes in through both the decoder and FromSamples, because each must clean its input. Only the
// bad samples turn to 0; their neighbours keep their values. A NaN left in place would fail the
// comparison, as it equals nothing.
TEST(AudioClipTest, NonFiniteSamplesBecomeSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto fromFile =
        AudioClip::FromMemory("f", MakeWav({0.5f, nan, inf, -0.5f}, 1, 48000, 32, WavFormat::Float), 0);
    auto fromCode = AudioClip::FromSamples("c", {0.5f, nan, inf, -0.5f}, 1, 48000);
    for (const auto& clip : {fromFile, fromCode})
    {
        ASSERT_TRUE(clip);
        EXPECT_EQ(std::vector<float>(clip->Samples(), clip->Samples() + 4),
                  (std::vector<float>{0.5f, 0.0f, 0.0f, -0.5f}));
    }
}
} // namespace
