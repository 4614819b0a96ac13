#pragma once
// A UI animation: curves that drive properties of the animated object or its descendants over time,
// and named events at given times (calls of registered methods on the animator's object). Loaded from a
// JSON asset (cached by path) or built from JSON in memory:
//   {"length": 0.5, "loop": false,
//    "curves": [{"path": "Panel", "property": "anchoredPosition.y", "keys": [[0, -200], [0.5, 0]],
//                "interpolation": "smooth"}],
//    "events": [{"time": 0.5, "method": "ANIM_EVENT_EndTweenIn"}]}
// Properties: anchoredPosition.x/.y, sizeDelta.x/.y, scale (x and y), scale.x/.y/.z, rotation.z
// (degrees), alpha (the object's group alpha, or its graphic's alpha without a group), color.r/.g/.b/.a,
// active (on at 0.5 and above). The length defaults to the last key or event time.

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Orvel
{

enum class UIAnimatedProperty
{
    AnchoredPositionX = 0,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    Scale,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    Alpha,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active,
};

struct UIAnimationCurve
{
    enum class Interpolation
    {
        Linear = 0,
        Step,
        Smooth,
    };
    /// Object path from the animator's object ("" is the object itself, "Panel/Icon" a descendant).
    std::string path;
    UIAnimatedProperty property = UIAnimatedProperty::Alpha;
    Interpolation interpolation = Interpolation::Linear;
    /// (time, value) in time order.
    std::vector<glm::vec2> keys;

    /// The value at a time (the first or last key's value outside the keys).
    float Evaluate(float time) const;
};

struct UIAnimationEvent
{
    float time = 0.0f;
    std::string method;
};

class UIAnimationClip
{
public:
    /// The clip of a JSON asset; null with the reason in err.
    static std::shared_ptr<const UIAnimationClip> Load(const std::string& assetPath, std::string& err);
    /// A clip from JSON; null with the reason in err.
    static std::shared_ptr<const UIAnimationClip> FromJson(const nlohmann::json& json, const std::string& name,
                                                           std::string& err);
    static void ClearCache();

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<UIAnimationCurve>& Curves() const { return _curves; }
    const std::vector<UIAnimationEvent>& Events() const { return _events; }

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<UIAnimationCurve> _curves;
    std::vector<UIAnimationEvent> _events;
};

} // namespace Orvel
