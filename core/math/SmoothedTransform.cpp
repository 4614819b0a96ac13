/*
 * Moves an object towards a target one step at a time, with a separate rule for each of six
 * channels. The engine hooks each compare the update type with their own, so at most one of them
 * drives Smooth, and a type that matches none leaves stepping to the caller. Smooth reads both
 * transforms, sends positions through SmoothLinear and angles through SmoothAngular, which turns
 * an angle into a linear problem, then writes the results. The codec at the end reads and writes
 * one channel's settings as JSON.
 */
#include "core/math/SmoothedTransform.h"

#include "core/math/MathHelper.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(SmoothedTransform, Orvel::Behaviour)
{
    type.Field("_targetTransform", &SmoothedTransform::_targetTransform)
        .Field("_updateType", &SmoothedTransform::_updateType)
        .Field("_smoothingSpecPosX", &SmoothedTransform::_smoothingSpecPosX)
        .Field("_smoothingSpecPosY", &SmoothedTransform::_smoothingSpecPosY)
        .Field("_smoothingSpecPosZ", &SmoothedTransform::_smoothingSpecPosZ)
        .Field("_smoothingSpecRotX", &SmoothedTransform::_smoothingSpecRotX)
        .Field("_smoothingSpecRotY", &SmoothedTransform::_smoothingSpecRotY)
        .Field("_smoothingSpecRotZ", &SmoothedTransform::_smoothingSpecRotZ);
}

void SmoothedTransform::SetTarget(Orvel::Transform* transform)
{
    Orvel::GameObject* object = transform != nullptr ? &transform->gameObject() : nullptr;
    // Returning early also keeps the warning flag, so a caller that passes null again and again
    // does not set off the missing-target warning each time; only a real change of target rearms
    // it.
    if (_targetTransform.Get() == object)
        return;
    _targetTransform = object;
    _warnedNoTarget = false;
}

void SmoothedTransform::Smooth(float dt)
{
    Orvel::GameObject* target = _targetTransform.Get();
    if (target == nullptr)
    {
        if (!_warnedNoTarget)
            Orvel::LogWarning(std::string(LOG_TAG) + gameObject().Name() + " has no target to follow");
        _warnedNoTarget = true;
        return;
    }
    const Orvel::Transform& goal = target->transform();
    Orvel::Transform& own = transform();
    // All four values are copied before the first write, so the channels work from one starting
    // state even if moving this object also moves the target.
    const glm::vec3 goalPosition = goal.Position();
    const glm::vec3 goalAngles = goal.EulerAngles();
    const glm::vec3 position = own.Position();
    const glm::vec3 angles = own.EulerAngles();

    own.SetPosition({SmoothLinear(_smoothingSpecPosX, position.x, goalPosition.x, dt),
                     SmoothLinear(_smoothingSpecPosY, position.y, goalPosition.y, dt),
                     SmoothLinear(_smoothingSpecPosZ, position.z, goalPosition.z, dt)});
    own.SetEulerAngles({SmoothAngular(_smoothingSpecRotX, angles.x, goalAngles.x, dt),
                        SmoothAngular(_smoothingSpecRotY, angles.y, goalAngles.y, dt),
                        SmoothAngular(_smoothingSpecRotZ, angles.z, goalAngles.z, dt)});
}

float SmoothedTransform::SmoothLinear(const SmoothingSpec& smoothing, float current, float target, float dt)
{
    switch (smoothing._type)
    {
    case ESmoothingType::NO_SMOOTH:
        return target;
    case ESmoothingType::EXP:
        // With _param 0.25, a step from 10 towards 2 gives 10 - 8 * 0.25 = 8. dt plays no part; 0
        // stays put, 1 lands on the target, and nothing here clamps values outside that range.
        return current - (current - target) * smoothing._param;
    case ESmoothingType::LAMBDA:
        return MathHelper::LambdaApproach(current, target, smoothing._param, dt);
    case ESmoothingType::IGNORE:
    default:
        return current;
    }
}

// Works on the offset from the target: folds it into -180..180, smooths it towards 0 and adds the
// target back. From 350 towards 10 the offset 340 becomes -20, EXP with 0.5 halves it to -10, and
// the result is 0. The result can differ from current by full turns, even for IGNORE, where 350
// comes back as -10.
float SmoothedTransform::SmoothAngular(const SmoothingSpec& smoothing, float current, float target, float dt)
{
    float difference = current - target;
    // Stepping by 360 until the difference is in range would never end for an infinite (or, in floats,
    // a huge) difference; one remainder gives the same range.
    if (!std::isfinite(difference))
        return current;
    if (difference > 180.0f || difference < -180.0f)
    {
        difference = std::fmod(difference, 360.0f);
        if (difference > 180.0f)
            difference -= 360.0f;
        else if (difference < -180.0f)
            difference += 360.0f;
    }
    return SmoothLinear(smoothing, difference, 0.0f, dt) + target;
}

void SmoothedTransform::OnFrameStep()
{
    if (_updateType == EUpdateType::UPDATE)
        Smooth(Orvel::Time::deltaTime());
}

void SmoothedTransform::OnPhysicsStep()
{
    if (_updateType == EUpdateType::FIXED_UPDATE)
        Smooth(Orvel::Time::fixedDeltaTime());
}

void SmoothedTransform::OnAfterUpdate()
{
    if (_updateType == EUpdateType::LATE_UPDATE)
        Smooth(Orvel::Time::deltaTime());
}
} // namespace KorvaEngine

bool Orvel::FieldCodec<KorvaEngine::SmoothedTransform::SmoothingSpec>::Decode(
    const nlohmann::json& v, KorvaEngine::SmoothedTransform::SmoothingSpec& out, LoadContext& context,
    std::string& err)
{
    if (!v.is_object())
    {
        err = "expected {\"_type\": ..., \"_param\": ...}";
        return false;
    }
    // Decoding fills a copy, so a failure in either key leaves out untouched, and a missing key
    // keeps the value out already had.
    KorvaEngine::SmoothedTransform::SmoothingSpec smoothing = out;
    if (const auto type = v.find("_type"); type != v.end())
        if (!FieldCodec<KorvaEngine::SmoothedTransform::ESmoothingType>::Decode(*type, smoothing._type,
                                                                                context, err))
        {
            err = "_type: " + err;
            return false;
        }
    if (const auto param = v.find("_param"); param != v.end())
        if (!FieldCodec<float>::Decode(*param, smoothing._param, context, err))
        {
            err = "_param: " + err;
            return false;
        }
    out = smoothing;
    return true;
}

nlohmann::json Orvel::FieldCodec<KorvaEngine::SmoothedTransform::SmoothingSpec>::Encode(
    const KorvaEngine::SmoothedTransform::SmoothingSpec& v)
{
    return {{"_type", FieldCodec<KorvaEngine::SmoothedTransform::ESmoothingType>::Encode(v._type)},
            {"_param", v._param}};
}
