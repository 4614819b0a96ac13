#pragma once
// Keyframed curves over time that drive transforms: each curve moves the local position, rotation
// (Euler degrees, so a turn from 0 to 360 is a whole spin) or scale of the object it is played on or of
// a child found by path ("Mesh", "Arm/Hand"). Values between keys are interpolated linearly and held
// before the first and after the last key. Clips are read from JSON assets and shared:
//
//   {"name": "Spin", "length": 1, "loop": true, "curves": [
//     {"path": "Mesh", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                      {"time": 1, "value": [360, 0, 0]}]}]}

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Orvel
{

enum class AnimatedProperty
{
    Position = 0,
    Rotation = 1,
    Scale = 2,
};

class AnimationClip
{
public:
    struct Key
    {
        float time = 0.0f;
        glm::vec3 value{0.0f};
    };
    struct Curve
    {
        /// Child path from the animated object ("" for the object itself).
        std::string path;
        AnimatedProperty property = AnimatedProperty::Position;
        /// Sorted by time.
        std::vector<Key> keys;

        glm::vec3 Evaluate(float time) const;
    };

    explicit AnimationClip(std::string name = "Clip", float length = 1.0f, bool loop = false);

    const std::string& Name() const { return _name; }
    /// Seconds of one play-through (at least the last key's time).
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    const std::vector<Curve>& Curves() const { return _curves; }
    /// Adds a curve (its keys are sorted by time); the clip's length grows to its last key.
    void AddCurve(Curve curve);

    /// Reads a clip; null with err set when a value is bad.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, const std::string& defaultName,
                                                   std::string& err);
    /// A clip asset (cached by path); null with one error line when missing or bad.
    static std::shared_ptr<const AnimationClip> Load(const std::string& assetPath);
    static void ClearCache();

private:
    std::string _name;
    float _length = 1.0f;
    bool _loop = false;
    std::vector<Curve> _curves;
};

} // namespace Orvel
