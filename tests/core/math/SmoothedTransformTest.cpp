/*
 * Checks a component that moves its object towards a target, with a separate smoothing spec for
 * each position and rotation channel used here. The fixture creates a target and a follower and
 * connects them; a test then sets specs, advances frames and reads where the follower ended up.
 * EXP covers a fixed share per call, so its result shows how often smoothing ran, while LAMBDA
 * takes a half-life and depends on elapsed time. The static channel functions are also tested on
 * plain numbers, without a scene.
 */
#include "core/math/SmoothedTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace
{
using KorvaEngine::EUpdateType;
using KorvaEngine::SmoothedTransform;
using Type = SmoothedTransform::ESmoothingType;
using Spec = SmoothedTransform::SmoothingSpec;

class SmoothedTransformTest : public KfTest::EngineFixture
{
protected:
    // Settings has to be static because it runs to build the base class, before this object's own
    // members exist. The objects are created in the body, once the base is ready.
    SmoothedTransformTest() : KfTest::EngineFixture(Settings())
    {
        _target = scene().CreateObject("Target");
        _follower = scene().CreateObject("Follower");
        _smoothed = _follower->AddComponent<SmoothedTransform>();
        _smoothed->SetTarget(&_target->transform());
    }

    static Orvel::EngineSettings Settings()
    {
        Orvel::EngineSettings settings;
        // The maximum of 1 s lets a 0.5 s frame through uncut, so that it holds exactly two fixed
        // steps.
        settings.fixedDeltaTime = 0.25f;
        settings.maximumDeltaTime = 1.0f;
        return settings;
    }

    // Gives the three position channels one spec and leaves the rotation channels as they were.
    void SetAllPositions(const Spec& desc)
    {
        _smoothed->_smoothingSpecPosX = desc;
        _smoothed->_smoothingSpecPosY = desc;
        _smoothed->_smoothingSpecPosZ = desc;
    }

    glm::vec3 FollowerPosition() const { return _follower->transform().Position(); }

    // Plain pointers to objects created in the scene. The test that destroys the target does not
    // clear _target and must not use it afterwards.
    Orvel::GameObject* _target = nullptr;
    Orvel::GameObject* _follower = nullptr;
    SmoothedTransform* _smoothed = nullptr;
};

TEST_F(SmoothedTransformTest, HalfLifeChannelsDoNotDependOnTheFrameRate)
{
    _target->transform().SetPosition(glm::vec3(10.0f, -4.0f, 2.0f));
    // With a half-life of 1 s, one second covers half the distance: 10 gives 5 and -4 gives -2,
    // whether it is cut into 30 frames or 120.
    SetAllPositions({Type::LAMBDA, 1.0f});
    RunFor(1.0f, 1.0f / 30.0f);
    const glm::vec3 atThirty = FollowerPosition();
    EXPECT_NEAR(atThirty.x, 5.0f, 1e-3f);
    EXPECT_NEAR(atThirty.y, -2.0f, 1e-3f);

    // Without going back to the start, the second run would cover half of what is left and end
    // near 7.5 on x.
    _follower->transform().SetPosition(glm::vec3(0.0f));
    RunFor(1.0f, 1.0f / 120.0f);
    EXPECT_LT(glm::length(FollowerPosition() - atThirty), 1e-3f);
}

TEST_F(SmoothedTransformTest, ChannelTypes)
{
    _target->transform().SetPosition(glm::vec3(8.0f, 8.0f, 8.0f));
    _smoothed->_smoothingSpecPosX = {Type::IGNORE, 0.0f};
    _smoothed->_smoothingSpecPosY = {Type::NO_SMOOTH, 0.0f};
    _smoothed->_smoothingSpecPosZ = {Type::EXP, 0.25f};
    // IGNORE leaves x at 0, NO_SMOOTH takes the target's 8 at once, and EXP covers a quarter of
    // the way, 8 * 0.25 = 2.
    Step(1, 0.1f);
    EXPECT_NEAR(FollowerPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(FollowerPosition().y, 8.0f, 1e-5f);
    EXPECT_NEAR(FollowerPosition().z, 2.0f, 1e-5f);
    Step(1, 0.1f);
    // A quarter of the remaining 6 is 1.5, added to 2.
    EXPECT_NEAR(FollowerPosition().z, 3.5f, 1e-5f);
}

TEST_F(SmoothedTransformTest, UpdateTypesPickTheStep)
{
    _target->transform().SetPosition(glm::vec3(16.0f, 0.0f, 0.0f));
    // A share of one half turns the position into a call counter: from 0 towards 16, one call
    // gives 8 and two give 12.
    SetAllPositions({Type::EXP, 0.5f});

    // A frame of 0.5 s runs two physics steps of 0.25 s but one frame step.
    _smoothed->_updateType = EUpdateType::FIXED_UPDATE;
    Step(1, 0.5f);
    EXPECT_NEAR(FollowerPosition().x, 12.0f, 1e-4f);

    _follower->transform().SetPosition(glm::vec3(0.0f));
    _smoothed->_updateType = EUpdateType::UPDATE;
    Step(1, 0.5f);
    EXPECT_NEAR(FollowerPosition().x, 8.0f, 1e-4f);

    _follower->transform().SetPosition(glm::vec3(0.0f));
    _smoothed->_updateType = EUpdateType::LATE_UPDATE;
    Step(1, 0.5f);
    EXPECT_NEAR(FollowerPosition().x, 8.0f, 1e-4f);

    _follower->transform().SetPosition(glm::vec3(0.0f));
    _smoothed->_updateType = EUpdateType::MANUAL;
    // Frames alone must not move the follower under MANUAL; the direct call to Smooth below does.
    Step(3, 0.5f);
    EXPECT_EQ(FollowerPosition().x, 0.0f);
    _smoothed->Smooth(0.5f);
    EXPECT_NEAR(FollowerPosition().x, 8.0f, 1e-4f);
}

TEST_F(SmoothedTransformTest, TurnsTheShortWayRound)
{
    _smoothed->_smoothingSpecRotY = {Type::EXP, 0.5f};
    // Averaging the raw angles 170 and -170 would give 0 and a forward of +z, the opposite of what
    // is expected below.
    _follower->transform().SetEulerAngles(glm::vec3(0.0f, 170.0f, 0.0f));
    _target->transform().SetEulerAngles(glm::vec3(0.0f, -170.0f, 0.0f));
    Step(1, 0.1f);
    // Half of the 20 degrees between them, through 180 rather than back through 0.
    const glm::vec3 forward = _follower->transform().Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
}

// Angles are in degrees. The expected value is the raw return value, which may lie outside -180 to
// 180.
struct AngularCase
{
    float current;
    float target;
    float expected;
};

TEST(SmoothedTransformChannelTest, AngularChannelsWrapTheDifference)
{
    const Spec half{Type::EXP, 0.5f};
    // The difference from target to current is wrapped, and the share left of it is added to the
    // target. For 170 towards -170, 340 wraps to -20, half of that is -10, and the result is -180.
    // For 10 towards 350 it is 350 + 10 = 360. For 900 towards 0, two full turns drop out, leaving
    // 180 and a result of 90.
    const AngularCase cases[] = {
        {170.0f, -170.0f, -180.0f}, {-170.0f, 170.0f, 180.0f}, {10.0f, 350.0f, 360.0f}, {350.0f, 10.0f, 0.0f},
        {90.0f, 0.0f, 45.0f},       {900.0f, 0.0f, 90.0f},     {180.0f, 0.0f, 90.0f},
    };
    for (const AngularCase& c : cases)
        EXPECT_NEAR(SmoothedTransform::SmoothAngular(half, c.current, c.target, 0.1f), c.expected, 1e-4f)
            << c.current << " towards " << c.target;
    // NO_SMOOTH returns the target as given and does not wrap 400 to 40.
    EXPECT_FLOAT_EQ(SmoothedTransform::SmoothAngular({Type::NO_SMOOTH, 0.0f}, 30.0f, 400.0f, 0.1f), 400.0f);
    EXPECT_FLOAT_EQ(SmoothedTransform::SmoothLinear({static_cast<Type>(9), 1.0f}, 3.0f, 5.0f, 0.1f), 3.0f);
}

// Stepping the difference by 360 until it was in range never ended for these.
TEST(SmoothedTransformChannelTest, HugeAndInfiniteDifferencesDoNotHang)
{
    const Spec half{Type::EXP, 0.5f};
    // Floats near 1e30 are about 7.6e22 apart, so subtracting 360 leaves the value unchanged. The
    // exact angle means nothing at that size, so the test asks for a result within half a turn of
    // the target 0.
    const float huge = SmoothedTransform::SmoothAngular(half, 1e30f, 0.0f, 0.1f);
    EXPECT_GE(huge, -180.0f);
    EXPECT_LE(huge, 180.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite difference cannot be wrapped, so the current value is returned, even when that
    // value is the infinite one.
    EXPECT_EQ(SmoothedTransform::SmoothAngular(half, 20.0f, inf, 0.1f), 20.0f);
    EXPECT_EQ(SmoothedTransform::SmoothAngular(half, inf, 0.0f, 0.1f), inf);
}

TEST_F(SmoothedTransformTest, WithoutATargetNothingMovesAndOneWarningIsLogged)
{
    _target->transform().SetPosition(glm::vec3(5.0f));
    // NO_SMOOTH would jump to (5, 5, 5) on the first frame if the destroyed target were still
    // followed.
    SetAllPositions({Type::NO_SMOOTH, 0.0f});
    KfTest::LogCapture log;
    scene().DestroyImmediate(_target);
    // Five frames share one warning, so it is not repeated per frame.
    Step(5);
    EXPECT_EQ(FollowerPosition(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count("[SmoothedTransform] Follower has no target"), 1) << log.Dump();

    Orvel::GameObject* other = scene().CreateObject("Other");
    other->transform().SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    _smoothed->SetTarget(&other->transform());
    Step(1);
    EXPECT_EQ(FollowerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(SmoothedTransformTest, SettingsComeFromASceneFile)
{
    // The target is given by object name, and enum fields take a name or a number: 3 loads as
    // LAMBDA. _smoothingSpecPosY is absent, so it shows its default, IGNORE.
    const auto json = nlohmann::json::parse(R"({"objects":[
        {"name":"Goal","position":[4,0,0]},
        {"name":"Chaser","components":[{"type":"SmoothedTransform","_targetTransform":"Goal",
            "_updateType":"FIXED_UPDATE","_smoothingSpecPosX":{"_type":"EXP","_param":0.5},
            "_smoothingSpecRotY":{"_type":3}}]}
    ]})");
    ASSERT_TRUE(scene().LoadJson(json, "chase.json", Orvel::LoadMode::Additive));
    auto* chaser = scene().Find("Chaser")->GetComponent<SmoothedTransform>();
    ASSERT_NE(chaser, nullptr);
    EXPECT_EQ(chaser->_targetTransform.Get(), scene().Find("Goal"));
    EXPECT_EQ(chaser->_updateType, EUpdateType::FIXED_UPDATE);
    EXPECT_EQ(chaser->_smoothingSpecPosX._type, Type::EXP);
    EXPECT_FLOAT_EQ(chaser->_smoothingSpecPosX._param, 0.5f);
    EXPECT_EQ(chaser->_smoothingSpecRotY._type, Type::LAMBDA);
    EXPECT_EQ(chaser->_smoothingSpecPosY._type, Type::IGNORE);

    KfTest::LogCapture log;
    const auto bad =
        nlohmann::json::parse(R"({"objects":[{"name":"Bad","components":[{"type":"SmoothedTransform",
        "_smoothingSpecPosX":{"_type":"SOMETIMES"}}]}]})");
    // An unknown enum name makes the load fail instead of falling back to the default, and the log
    // names the field.
    EXPECT_FALSE(scene().LoadJson(bad, "bad.json", Orvel::LoadMode::Additive));
    EXPECT_TRUE(log.Contains("_type")) << log.Dump();
}
} // namespace
