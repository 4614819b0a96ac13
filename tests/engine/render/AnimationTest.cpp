/*
 * Plays small JSON clips on a ball with a child mesh and compares the resulting poses with values
 * worked out from the keys. The constructor writes the clip files first, and tests then set a
 * clip, call Play and advance time with Step. Between keys the values change linearly, so each
 * expected pose follows from the summed step times. Later tests start playback from scene data and
 * check that bad clips and unmatched paths are reported.
 */
#include "engine/render/Animation.h"
#include "tests/engine/render/AssetFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using Orvel::Animation;
using Orvel::AnimationClip;

class AnimationTest : public KfTest::EngineFixture
{
protected:
    AnimationTest()
    {
        // A full turn in one second, so each 0.1 s step adds 36 degrees.
        _assets.Write("animations/spin.json", R"({"name":"Spin","length":1,"loop":true,"curves":[
            {"path":"Mesh","property":"rotation","keys":[{"time":0,"value":[0,0,0]},{"time":1,"value":[360,0,0]}]}]})");
        // The position keys are out of order and no length is given, so the loader has to sort the
        // keys and work out the length. Without a path, a curve moves the animated object itself.
        _assets.Write("animations/hop.json", R"({"name":"Hop","curves":[
            {"property":"position","keys":[{"time":0.5,"value":[0,2,0]},{"time":0,"value":[0,0,0]}]},
            {"property":"scale","keys":[{"time":0,"value":[1,1,1]},{"time":0.5,"value":[2,2,2]}]}]})");
        _ball = scene().CreateObject("Ball");
        _mesh = scene().CreateObject("Mesh", &_ball->transform());
        _animation = _ball->AddComponent<Animation>();
    }

    /// The mesh's rotation about x in degrees, from its forward axis (0..360).
    float MeshPitch() const
    {
        // Turning by an angle a about x takes the forward axis (0,0,1) to (0, -sin a, cos a), so
        // atan2(-y, z) gives a back. At 270 degrees the axis is (0,1,0), atan2 gives -90, and
        // adding 360 restores 270.
        const glm::vec3 f = _mesh->transform().Forward();
        float degrees = glm::degrees(std::atan2(-f.y, f.z));
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }

    KfTest::AssetFolder _assets;
    Orvel::GameObject* _ball = nullptr;
    Orvel::GameObject* _mesh = nullptr;
    Animation* _animation = nullptr;
};

TEST_F(AnimationTest, ASpinClipTurnsTheChildAndLoops)
{
    ASSERT_TRUE(_animation->SetClip(std::string("animations/spin.json")));
    _animation->Play();
    // Frames are at most 0.1 s long (the engine cuts longer ones).
    Step(2, 0.1f);
    // 0.25 s of a 360 degree turn is 90 degrees; five more steps reach 0.75 s and 270 degrees.
    Step(1, 0.05f);
    EXPECT_NEAR(MeshPitch(), 90.0f, 0.01f);
    Step(5, 0.1f);
    EXPECT_NEAR(MeshPitch(), 270.0f, 0.01f);
    // The total is now 1.05 s, and wrapping at the length of 1 leaves 0.05.
    Step(3, 0.1f);
    EXPECT_NEAR(_animation->PlaybackTime(), 0.05f, 1e-4f) << "wrapped past the end of the loop";
    EXPECT_TRUE(_animation->IsPlaying());
    EXPECT_EQ(_ball->transform().LocalEulerAngles(), glm::vec3(0.0f)) << "only the child named by the path";
}

TEST_F(AnimationTest, AClipThatDoesNotLoopHoldsItsLastPoseAndStops)
{
    ASSERT_TRUE(_animation->SetClip(std::string("animations/hop.json")));
    EXPECT_FLOAT_EQ(_animation->Clip()->Length(), 0.5f) << "the length reaches the last key";
    _animation->Play();
    Step(2, 0.1f);
    // At 0.25 s the clip is halfway to its last key: y goes from 0 to 2 and reads 1, the scale
    // goes from 1 to 2 and reads 1.5.
    Step(1, 0.05f);
    EXPECT_NEAR(_ball->transform().LocalPosition().y, 1.0f, 1e-5f) << "keys are sorted by time";
    EXPECT_NEAR(_ball->transform().LocalScale().x, 1.5f, 1e-5f);
    // The total of 0.75 s passes the end at 0.5 s, so the last key's values must stay in place.
    Step(5, 0.1f);
    EXPECT_FALSE(_animation->IsPlaying());
    EXPECT_NEAR(_ball->transform().LocalPosition().y, 2.0f, 1e-5f);
}

TEST_F(AnimationTest, StopHoldsThePoseAndPlayStartsAgainFromTheBeginning)
{
    _animation->SetClip(AnimationClip::Load("animations/spin.json"));
    _animation->Play();
    Step(2, 0.1f);
    _animation->Stop();
    const float pitch = MeshPitch();
    Step(3, 0.1f);
    EXPECT_NEAR(MeshPitch(), pitch, 1e-3f);
    EXPECT_FALSE(_animation->IsPlaying());
    _animation->Play();
    // There is no Step after Play, so Play itself has to apply the first pose.
    EXPECT_NEAR(MeshPitch(), 0.0f, 1e-3f);
}

TEST_F(AnimationTest, SpeedAndAutomaticPlayFromSceneFiles)
{
    const auto json = nlohmann::json::parse(R"({"objects":[{"name":"Spinner","components":[
        {"type":"Animation","_clip":"animations/spin.json","_playAutomatically":true,"_speed":2}],
        "children":[{"name":"Mesh"}]}]})");
    // Additive loading keeps the fixture's own objects in the scene; Find looks for "Spinner", a
    // name they do not use.
    ASSERT_TRUE(scene().LoadJson(json, "spinner.json", Orvel::LoadMode::Additive));
    auto* animation = scene().Find("Spinner")->GetComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying());
    // 0.1 s at speed 2 moves playback on by 0.2 s.
    Step(1, 0.1f);
    EXPECT_NEAR(animation->PlaybackTime(), 0.2f, 1e-5f);
}

TEST_F(AnimationTest, BadClipsAndMissingChildrenAreReported)
{
    // In order: an unknown property, no keys, a negative time, a value with two numbers, a length
    // that is text, a loop flag that is a number, and a root that is not an object.
    const char* bad[] = {
        R"({"curves":[{"property":"colour","keys":[{"time":0,"value":[0,0,0]}]}]})",
        R"({"curves":[{"property":"position","keys":[]}]})",
        R"({"curves":[{"property":"position","keys":[{"time":-1,"value":[0,0,0]}]}]})",
        R"({"curves":[{"property":"position","keys":[{"time":0,"value":[0,0]}]}]})",
        R"({"length":"long","curves":[]})",
        R"({"loop":1,"curves":[]})",
        R"([])",
    };
    for (const char* text : bad)
    {
        // Declared inside the loop, so a message left from an earlier case cannot satisfy the
        // check.
        std::string err;
        EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(text), "bad", err), nullptr) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
    KfTest::LogCapture log;
    EXPECT_FALSE(_animation->SetClip(std::string("animations/none.json")));
    _assets.Write("animations/arm.json", R"({"curves":[{"path":"Arm/Hand","property":"position",
        "keys":[{"time":0,"value":[0,0,0]}]}]})");
    // Setting the clip succeeds although the ball has no such child; the path is only reported as
    // missing once Play runs.
    ASSERT_TRUE(_animation->SetClip(std::string("animations/arm.json")));
    _animation->Play();
    EXPECT_TRUE(log.Contains("no child 'Arm/Hand'")) << log.Dump();
    // A frame with the unmatched curve must still run through.
    Step();
}
} // namespace
