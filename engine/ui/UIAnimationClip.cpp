/*
 * Reads animation clips from JSON and evaluates their curves. Load looks in a cache shared by all
 * callers and, on a miss, reads and parses the file and passes it to FromJson, which returns null
 * with a message in err at the first problem it reports. Only finished clips are cached, so a path
 * that failed is tried again by the next Load. FromJson sorts the keys of each curve by time, and
 * Evaluate's binary search depends on that order.
 */
#include "engine/ui/UIAnimationClip.h"

#include "engine/assets/AssetPaths.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Orvel
{
namespace
{
// The names accepted for "property" in a curve, matched exactly and with case. A property without
// an entry here cannot be used from a clip file, as FromJson refuses the name.
const std::pair<const char*, UIAnimatedProperty> kProperties[] = {
    {"anchoredPosition.x", UIAnimatedProperty::AnchoredPositionX},
    {"anchoredPosition.y", UIAnimatedProperty::AnchoredPositionY},
    {"sizeDelta.x", UIAnimatedProperty::SizeDeltaX},
    {"sizeDelta.y", UIAnimatedProperty::SizeDeltaY},
    {"scale", UIAnimatedProperty::Scale},
    {"scale.x", UIAnimatedProperty::ScaleX},
    {"scale.y", UIAnimatedProperty::ScaleY},
    {"scale.z", UIAnimatedProperty::ScaleZ},
    {"rotation.z", UIAnimatedProperty::RotationZ},
    {"alpha", UIAnimatedProperty::Alpha},
    {"color.r", UIAnimatedProperty::ColorR},
    {"color.g", UIAnimatedProperty::ColorG},
    {"color.b", UIAnimatedProperty::ColorB},
    {"color.a", UIAnimatedProperty::ColorA},
    {"active", UIAnimatedProperty::Active},
};

std::map<std::string, std::shared_ptr<const UIAnimationClip>>& ClipCache()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // set up.
    static std::map<std::string, std::shared_ptr<const UIAnimationClip>> cache;
    return cache;
}

// Leaves out unchanged when it returns false.
bool Number(const nlohmann::json& v, float& out)
{
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    if (!std::isfinite(d))
        return false;
    out = static_cast<float>(d);
    return true;
}
} // namespace

// Outside the keys the nearest end value is held rather than extrapolated; a curve without keys
// gives 0. The keys must be sorted by time.
float UIAnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().x)
        return keys.front().y;
    if (time >= keys.back().x)
        return keys.back().y;
    // The checks above leave times strictly between the first and last key, so both next and the
    // key before it exist. Where keys share a time, the last of them becomes a: with keys at 0, 1,
    // 1 and 2, time 1 starts from the second key at 1.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const glm::vec2& key) { return t < key.x; });
    const glm::vec2& b = *next;
    const glm::vec2& a = *(next - 1);
    if (interpolation == Interpolation::Step)
        return a.y;
    const float span = b.x - a.x;
    float f = span > 0.0f ? (time - a.x) / span : 1.0f;
    // Eases in and out with no slope at either key: a quarter of the way, f becomes 0.0625 * 2.5 =
    // 0.15625, so going from 0 to 10 gives about 1.56 instead of 2.5.
    if (interpolation == Interpolation::Smooth)
        f = f * f * (3.0f - 2.0f * f);
    return a.y + (b.y - a.y) * f;
}

// The name is kept in the clip and also starts the error messages. Curves and events may both be
// absent, but one bad entry refuses the whole clip rather than being skipped. JSON members not
// looked up here are ignored.
std::shared_ptr<const UIAnimationClip> UIAnimationClip::FromJson(const nlohmann::json& json,
                                                                 const std::string& name, std::string& err)
{
    if (!json.is_object())
    {
        err = name + ": a clip is a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<UIAnimationClip>();
    clip->_name = name;
    float length = 0.0f;
    if (json.contains("curves"))
    {
        if (!json["curves"].is_array())
        {
            err = name + ": \"curves\" must be an array";
            return nullptr;
        }
        for (std::size_t i = 0; i < json["curves"].size(); ++i)
        {
            const nlohmann::json& c = json["curves"][i];
            const std::string where = name + ": curve " + std::to_string(i);
            UIAnimationCurve curve;
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
            {
                err = where + " needs a \"property\"";
                return nullptr;
            }
            const std::string property = c["property"].get<std::string>();
            const auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                            [&](const auto& p) { return property == p.first; });
            if (found == std::end(kProperties))
            {
                err = where + ": unknown property '" + property + "'";
                return nullptr;
            }
            curve.property = found->second;
            if (c.contains("path"))
            {
                if (!c["path"].is_string())
                {
                    err = where + ": \"path\" must be an object path";
                    return nullptr;
                }
                curve.path = c["path"].get<std::string>();
            }
            // A curve that names no interpolation is linear.
            const std::string interpolation = c.value("interpolation", std::string("linear"));
            if (interpolation == "linear")
                curve.interpolation = UIAnimationCurve::Interpolation::Linear;
            else if (interpolation == "step")
                curve.interpolation = UIAnimationCurve::Interpolation::Step;
            else if (interpolation == "smooth")
                curve.interpolation = UIAnimationCurve::Interpolation::Smooth;
            else
            {
                err = where + ": unknown interpolation '" + interpolation + "' (linear, step or smooth)";
                return nullptr;
            }
            // An empty key list is refused, which is why back() can be used below without a check.
            if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
            {
                err = where + " needs \"keys\": [[time, value], ...]";
                return nullptr;
            }
            for (const auto& k : c["keys"])
            {
                glm::vec2 key;
                if (!k.is_array() || k.size() != 2 || !Number(k[0], key.x) || !Number(k[1], key.y))
                {
                    err = where + ": a key is [time, value] with finite numbers";
                    return nullptr;
                }
                curve.keys.push_back(key);
            }
            // Files may list keys in any order. A stable sort keeps keys of equal time in file
            // order, so a jump can be written as two keys: [1, 0] then [1, 5] continues from 5
            // after time 1.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
            length = std::max(length, curve.keys.back().x);
            clip->_curves.push_back(std::move(curve));
        }
    }
    if (json.contains("events"))
    {
        if (!json["events"].is_array())
        {
            err = name + ": \"events\" must be an array";
            return nullptr;
        }
        for (const auto& e : json["events"])
        {
            UIAnimationEvent event;
            if (!e.is_object() || !e.contains("time") || !Number(e["time"], event.time) ||
                !e.contains("method") || !e["method"].is_string())
            {
                err = name + ": an event is {\"time\": seconds, \"method\": name}";
                return nullptr;
            }
            event.method = e["method"].get<std::string>();
            length = std::max(length, event.time);
            clip->_events.push_back(std::move(event));
        }
        // Events with the same time stay in file order.
        std::stable_sort(clip->_events.begin(), clip->_events.end(),
                         [](const UIAnimationEvent& a, const UIAnimationEvent& b)
                         { return a.time < b.time; });
    }
    // A given length wins over the derived one, even when it is shorter than the last key or
    // event. Number may write to the clip before a negative value is refused, but that clip is
    // then dropped.
    if (json.contains("length") && (!Number(json["length"], clip->_length) || clip->_length < 0.0f))
    {
        err = name + ": \"length\" must be a number of seconds, 0 or more";
        return nullptr;
    }
    // Otherwise the clip lasts until its latest key or event: a last key at 1.5 and an event at 2
    // give 2. Since length starts at 0, negative times cannot make it negative.
    if (!json.contains("length"))
        clip->_length = length;
    if (json.contains("loop"))
    {
        if (!json["loop"].is_boolean())
        {
            err = name + ": \"loop\" must be true or false";
            return nullptr;
        }
        clip->_loop = json["loop"].get<bool>();
    }
    return clip;
}

std::shared_ptr<const UIAnimationClip> UIAnimationClip::Load(const std::string& assetPath, std::string& err)
{
    auto& cache = ClipCache();
    // The path string is the key, and a hit does not look at the file, so edits on disk show up
    // only after ClearCache.
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    if (!AssetPaths::Exists(assetPath))
    {
        err = "no animation clip at '" + assetPath + "'";
        return nullptr;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
    {
        err = "cannot read '" + assetPath + "'";
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        err = assetPath + " is not valid JSON";
        return nullptr;
    }
    auto clip = FromJson(json, assetPath, err);
    if (clip)
        cache[assetPath] = clip;
    return clip;
}

void UIAnimationClip::ClearCache()
{
    // Drops only the cache's own references: clips still held elsewhere stay valid, while the next
    // Load of their path reads the file again and makes a separate clip.
    ClipCache().clear();
}

} // namespace Orvel
