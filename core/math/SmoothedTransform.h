#pragma once
// Makes its object trail a target object: each of the three position and three rotation channels follows
// the target's with its own smoothing, at the moment of the frame its update type names. Rotation
// channels are Euler degrees and turn the short way round.

#include "core/math/EUpdateType.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace KorvaEngine
{
class SmoothedTransform : public Orvel::Behaviour
{
    ORVEL_REFLECT(SmoothedTransform)
public:
    enum class ESmoothingType : int
    {
        /// The channel keeps its value.
        IGNORE = 0,
        /// The channel takes the target's value.
        NO_SMOOTH = 1,
        /// A fixed share `_param` of the remaining distance per step (so its speed depends on the step rate).
        EXP = 2,
        /// Half the remaining distance every `_param` seconds, whatever the step rate.
        LAMBDA = 3,
    };

    struct SmoothingSpec
    {
        ESmoothingType _type = ESmoothingType::IGNORE;
        float _param = 0.0f;
    };

    static constexpr const char* LOG_TAG = "[SmoothedTransform] ";

    // --- Target and stepping ---

    /// Follows this transform's object from now on (nothing changes when it is the current target).
    void SetTarget(Orvel::Transform* transform);
    /// One smoothing step of dt seconds towards the target; what the update type runs, and what a
    /// MANUAL owner calls. Without a target it does nothing (one warning).
    void Smooth(float dt);

    /// One channel of a linear value moving from current towards target.
    static float SmoothLinear(const SmoothingSpec& smoothing, float current, float target, float dt);
    /// One channel of an angle in degrees moving from current towards target the short way round; a
    /// non-finite difference keeps current.
    static float SmoothAngular(const SmoothingSpec& smoothing, float current, float target, float dt);

    // --- Settings (from the scene editor) ---

    Orvel::Ref<Orvel::GameObject> _targetTransform;
    EUpdateType _updateType = EUpdateType::UPDATE;
    SmoothingSpec _smoothingSpecPosX;
    SmoothingSpec _smoothingSpecPosY;
    SmoothingSpec _smoothingSpecPosZ;
    SmoothingSpec _smoothingSpecRotX;
    SmoothingSpec _smoothingSpecRotY;
    SmoothingSpec _smoothingSpecRotZ;

    // --- Engine hooks ---

    void OnFrameStep() override;
    void OnPhysicsStep() override;
    void OnAfterUpdate() override;

private:
    bool _warnedNoTarget = false;
};
} // namespace KorvaEngine

template <> struct Orvel::EnumNames<KorvaEngine::SmoothedTransform::ESmoothingType>
{
    static constexpr bool kDefined = true;
    static std::array<std::pair<KorvaEngine::SmoothedTransform::ESmoothingType, const char*>, 4> Names()
    {
        using E = KorvaEngine::SmoothedTransform::ESmoothingType;
        return {{{E::IGNORE, "IGNORE"}, {E::NO_SMOOTH, "NO_SMOOTH"}, {E::EXP, "EXP"}, {E::LAMBDA, "LAMBDA"}}};
    }
};

/// A SmoothingSpec in a scene file: {"_type": "LAMBDA", "_param": 0.25}; either key may be left out.
template <> struct Orvel::FieldCodec<KorvaEngine::SmoothedTransform::SmoothingSpec>
{
    static std::string Name() { return "SmoothingSpec"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::SmoothedTransform::SmoothingSpec& out,
                       LoadContext& context, std::string& err);
    static nlohmann::json Encode(const KorvaEngine::SmoothedTransform::SmoothingSpec& v);
};
