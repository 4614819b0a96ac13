// The frame-profile hook: the engine's step reports its phases, nested, to installed hooks; hooks come
// into effect between frames and stop at once when withdrawn.

#include "engine/core/FrameProfile.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Orvel::FrameProfile;
using Orvel::FrameProfileHooks;

/// Writes each phase as label{...}, so the text shows the nesting.
struct PhaseRecorder
{
    std::string text;
    std::string withdrawAt;
    FrameProfileHooks replacement;

    FrameProfileHooks Hooks()
    {
        return {[](void* user, const char* label)
                {
                    auto* self = static_cast<PhaseRecorder*>(user);
                    self->text.append(label).append("{");
                    if (self->withdrawAt == label)
                        FrameProfile::Withdraw(self->Hooks(), self->replacement);
                },
                [](void* user) { static_cast<PhaseRecorder*>(user)->text.append("}"); }, this};
    }
};

class FrameProfileTest : public KfTest::EngineFixture
{
protected:
    ~FrameProfileTest() override
    {
        FrameProfile::Install({});
        FrameProfile::ApplyInstalled();
    }
};

TEST_F(FrameProfileTest, AStepReportsItsPhasesNestedAndBalanced)
{
    PhaseRecorder recorder;
    FrameProfile::Install(recorder.Hooks());
    // One frame of exactly one physics step.
    Step(1, 0.02f);
    EXPECT_EQ(recorder.text, "Input{}FixedUpdate{Components{}Simulation{}}Update{}Routines{}"
                             "LateUpdate{Components{}PhysicsWorld{}}GuiBegin{}GuiEnd{}"
                             "Render{PhysicsWorld{}}FrameEnd{}");
    // A frame too short for a physics step has no fixed-update phase at all.
    recorder.text.clear();
    Step(1, 0.001f);
    EXPECT_EQ(recorder.text.find("FixedUpdate"), std::string::npos) << recorder.text;
    EXPECT_EQ(recorder.text.rfind("Input{}Update{}", 0), 0u) << recorder.text;
}

TEST_F(FrameProfileTest, InstalledHooksWaitForTheNextFrameAndWithdrawnOnesStopAtOnce)
{
    PhaseRecorder first, second;
    FrameProfile::Install(first.Hooks());
    EXPECT_FALSE(FrameProfile::Active().IsSet());
    Step();
    EXPECT_EQ(FrameProfile::Active(), first.Hooks());

    // Withdrawn inside the update phase: nothing more reaches it, and its replacement takes the rest
    // of the frame.
    first.text.clear();
    first.withdrawAt = "Update";
    first.replacement = second.Hooks();
    Step(1, 0.001f);
    EXPECT_EQ(first.text, "Input{}Update{");
    EXPECT_EQ(second.text.rfind("}Routines{}LateUpdate{", 0), 0u) << second.text;
    EXPECT_EQ(FrameProfile::Active(), second.Hooks());

    FrameProfile::Install({});
    second.text.clear();
    Step();
    EXPECT_TRUE(second.text.empty()) << second.text;
    EXPECT_FALSE(FrameProfile::Active().IsSet());
}
} // namespace
