/*
 * Checks the rumble feedback both with and without a gamepad. Without one, a trigger returns false
 * and writes one ordinary log line, which must cost no allocation. With one, an SDL virtual
 * gamepad records the motor strengths it is asked for, and these are compared with the pattern of
 * each kind.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/DeviceInfo.h"
#include "tests/support/HeapCounter.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace
{
using Orvel::Haptics;

// Must list each kind: the pattern test below compares its count of distinct patterns with
// KIND_COUNT, so a kind missing here fails there.
const Haptics::Kind ALL_KINDS[] = {Haptics::Kind::SELECTION,    Haptics::Kind::SUCCESS,
                                   Haptics::Kind::WARNING,      Haptics::Kind::FAILURE,
                                   Haptics::Kind::LIGHT_IMPACT, Haptics::Kind::MEDIUM_IMPACT,
                                   Haptics::Kind::HEAVY_IMPACT};

TEST(HapticsTest, WithoutTheControllerLayerEachKindIsOneOrdinaryLine)
{
    // A controller layer left running by another test would change the path taken.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    for (const auto kind : ALL_KINDS)
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(Haptics::Trigger(kind));
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        // A missing gamepad is normal, so the line is no warning.
        EXPECT_EQ(log.Lines()[0].type, Orvel::LogType::Log);
        EXPECT_TRUE(log.Contains(Haptics::KindName(kind)));
    }
    EXPECT_FALSE(Haptics::IsAvailable());
    KfTest::LogCapture log;
    EXPECT_FALSE(Haptics::Trigger(static_cast<Haptics::Kind>(99))); // out of range: still just a line
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A launch triggers feedback every few frames while a zone runs, where nothing may allocate.
TEST(HapticsTest, TheLogLineIsWholeAndCostsNoAllocation)
{
    {
        KfTest::LogCapture log;
        Haptics::Trigger(Haptics::Kind::LIGHT_IMPACT);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, "[Haptics] Light impact feedback (no gamepad that can rumble)");
    }
    Haptics::Trigger(Haptics::Kind::SELECTION); // warm the log's own state
    // Counting starts after the warm-up and after the capture above has ended, since keeping
    // captured lines needs memory of its own.
    const KfTest::AllocationScope scope;
    for (int i = 0; i < 10; ++i)
        Haptics::Trigger(Haptics::Kind::LIGHT_IMPACT);
    EXPECT_EQ(scope.Count(), 0);
}

TEST(HapticsTest, EveryKindHasItsOwnShortPattern)
{
    // A set drops duplicates, so its size reaches KIND_COUNT only if no two kinds share strengths
    // and duration.
    std::set<std::tuple<int, int, unsigned>> seen;
    for (const auto kind : ALL_KINDS)
    {
        const auto pattern = Haptics::PatternOf(kind);
        EXPECT_GT(pattern.durationMs, 0u);
        EXPECT_LE(pattern.durationMs, 500u); // feedback, not a buzz
        // One motor may stay still, but not both.
        EXPECT_GT(pattern.lowFrequency + pattern.highFrequency, 0);
        seen.insert({pattern.lowFrequency, pattern.highFrequency, pattern.durationMs});
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Haptics::KIND_COUNT));
}

// A virtual gamepad that records the rumble it is asked for.
class HapticsGamepadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The subsystem must be up before a virtual device can be attached.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.name = "Test pad";
        // SDL hands this pointer back as the callback's first argument. The lambda needs it
        // because only one without captures converts to a C function pointer.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high)
        {
            static_cast<HapticsGamepadTest*>(self)->_rumbles.push_back({low, high});
            // Zero tells SDL that the rumble was carried out.
            return 0;
        };
        _device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(_device, 0) << SDL_GetError();
    }
    void TearDown() override
    {
        // Haptics lets go of the gamepad before the device is detached, and the subsystem shuts
        // down last.
        Haptics::Release();
        // Negative if attaching failed or if the test already detached the device.
        if (_device >= 0)
            SDL_JoystickDetachVirtual(_device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    int _device = -1;
    // Low and high motor strengths, in the order they were requested.
    std::vector<std::pair<Uint16, Uint16>> _rumbles;
};

TEST_F(HapticsGamepadTest, EachKindRumblesTheGamepadWithItsPattern)
{
    KfTest::LogCapture log;
    EXPECT_TRUE(Haptics::IsAvailable());
    EXPECT_TRUE(Orvel::DeviceInfo::GetSystem().supportsVibration);
    for (const auto kind : ALL_KINDS)
    {
        // Cleared for each kind so that the last entry cannot come from the previous one.
        _rumbles.clear();
        EXPECT_TRUE(Haptics::Trigger(kind));
        const auto pattern = Haptics::PatternOf(kind);
        ASSERT_FALSE(_rumbles.empty());
        EXPECT_EQ(_rumbles.back(), std::make_pair(pattern.lowFrequency, pattern.highFrequency));
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(HapticsGamepadTest, AGamepadThatGoesAwayFallsBackToTheLogLine)
{
    // Uses the gamepad first, so the removal hits one that Haptics has already worked with.
    ASSERT_TRUE(Haptics::Trigger(Haptics::Kind::SUCCESS));
    ASSERT_EQ(SDL_JoystickDetachVirtual(_device), 0);
    // Keeps TearDown from detaching the device a second time.
    _device = -1;
    SDL_GameControllerUpdate(); // let the layer notice the removal
    KfTest::LogCapture log;
    EXPECT_FALSE(Haptics::Trigger(Haptics::Kind::SUCCESS));
    EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
}
} // namespace
