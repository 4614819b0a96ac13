/*
 * Turns JSON assets into clips and evaluates their curves. Load looks in a process-wide cache and,
 * on a miss, reads and parses the text and hands it to FromJson, which validates it and builds the
 * clip through AddCurve. AddCurve establishes the time order that the binary search in Evaluate
 * relies on. The mutex guards the cache map alone; cached clips are handed out as shared pointers
 * to const, so users of one path share an instance.
 */
#include "engine/render/AnimationClip.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace Orvel
{
namespace
{
struct ClipCache
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AnimationClip>> byPath;
};

ClipCache& Cache()
{
    // A function-local static is built on first use, with thread-safe initialisation, so the cache
    // is ready even if a clip is loaded during static start-up.
    static ClipCache cache;
    return cache;
}

// Leaves out untouched on failure, so the caller's default survives a rejected value.
bool ReadNumber(const nlohmann::json& v, float& out)
{
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        return false;
    out = v.get<float>();
    return true;
}
} // namespace

glm::vec3 AnimationClip::Curve::Evaluate(float time) const
{
    if (keys.empty())
        return glm::vec3(0.0f);
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The two range checks above guarantee a key on each side, so next is neither begin nor end.
    // With keys at 0 (value 0) and 2 (value 10), time 1 gives f = 0.5 and the result 5. When inner
    // keys share a time, the search passes them all and starts from the last, which makes a jump.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, f);
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(0.0f, length)), _loop(loop)
{
}

void AnimationClip::AddCurve(Curve curve)
{
    // The sort is stable so that keys with equal times keep their given order, which decides the
    // value on each side of a jump.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    // Keeps the last key reachable: a clip of length 1 given a key at 2.5 becomes 2.5 long.
    if (!curve.keys.empty())
        _length = std::max(_length, curve.keys.back().time);
    // May reallocate the array and move the curves, which invalidates pointers to them such as
    // those in Animation's bindings; add curves before the clip is played.
    _curves.push_back(std::move(curve));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json,
                                                       const std::string& defaultName, std::string& err)
{
    if (!json.is_object())
    {
        err = "expected an object";
        return nullptr;
    }
    std::string name = defaultName;
    if (const auto it = json.find("name"); it != json.end())
    {
        if (!it->is_string())
        {
            err = "\"name\" must be a text";
            return nullptr;
        }
        name = it->get<std::string>();
    }
    // A missing length stays 0 and is then raised to the latest key time by AddCurve.
    float length = 0.0f;
    if (const auto it = json.find("length"); it != json.end() && (!ReadNumber(*it, length) || length < 0.0f))
    {
        err = "\"length\" must be a number of seconds >= 0";
        return nullptr;
    }
    bool loop = false;
    if (const auto it = json.find("loop"); it != json.end())
    {
        if (!it->is_boolean())
        {
            err = "\"loop\" must be true or false";
            return nullptr;
        }
        loop = it->get<bool>();
    }
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    const auto curves = json.find("curves");
    // The array is required but may be empty, which gives a clip that moves nothing.
    if (curves == json.end() || !curves->is_array())
    {
        err = "\"curves\" must be an array";
        return nullptr;
    }
    for (std::size_t c = 0; c < curves->size(); ++c)
    {
        const auto& cj = (*curves)[c];
        const std::string where = "curve " + std::to_string(c) + ": ";
        if (!cj.is_object())
        {
            err = where + "expected an object";
            return nullptr;
        }
        Curve curve;
        if (const auto it = cj.find("path"); it != cj.end())
        {
            if (!it->is_string())
            {
                err = where + "\"path\" must be a text";
                return nullptr;
            }
            curve.path = it->get<std::string>();
        }
        const std::string property = cj.value("property", std::string());
        if (property == "position")
            curve.property = AnimatedProperty::Position;
        else if (property == "rotation")
            curve.property = AnimatedProperty::Rotation;
        else if (property == "scale")
            curve.property = AnimatedProperty::Scale;
        else
        {
            err = where + "\"property\" must be \"position\", \"rotation\" or \"scale\"";
            return nullptr;
        }
        const auto keys = cj.find("keys");
        if (keys == cj.end() || !keys->is_array() || keys->empty())
        {
            err = where + "\"keys\" must be a non-empty array";
            return nullptr;
        }
        for (const auto& kj : *keys)
        {
            Key key;
            // The order of the tests matters: each presence or type check short-circuits before
            // the indexing that depends on it, because reading an absent member of a const JSON
            // object is undefined.
            bool good = kj.is_object() && kj.contains("time") && ReadNumber(kj["time"], key.time) &&
                        key.time >= 0.0f && kj.contains("value") && kj["value"].is_array() &&
                        kj["value"].size() == 3;
            for (int i = 0; good && i < 3; ++i)
                good = ReadNumber(kj["value"][static_cast<std::size_t>(i)], key.value[i]);
            if (!good)
            {
                err = where + "each key needs \"time\" >= 0 and \"value\" [x, y, z]";
                return nullptr;
            }
            curve.keys.push_back(key);
        }
        clip->AddCurve(std::move(curve));
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& assetPath)
{
    auto& cache = Cache();
    // The asset root is part of the key, so the same relative path under another root is a
    // separate entry.
    const std::string key = AssetPaths::Root() + "|" + assetPath;
    {
        // The lock is released before the file is read, so a slow load does not block other
        // lookups. Two threads may therefore load the same path at once; the later one to finish
        // replaces the entry, and both results stay valid.
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.byPath.find(key); it != cache.byPath.end())
            return it->second;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
        return nullptr;
    // With exceptions turned off, a syntax error yields a discarded value, and the preset err text
    // is then what gets logged.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    std::string err = "not valid JSON";
    std::shared_ptr<const AnimationClip> clip =
        json.is_discarded() ? nullptr : FromJson(json, assetPath, err);
    // Failures are not cached, so the next call tries the file again.
    if (!clip)
    {
        LogError("AnimationClip: '" + assetPath + "': " + err);
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    cache.byPath[key] = clip;
    return clip;
}

void AnimationClip::ClearCache()
{
    auto& cache = Cache();
    std::lock_guard lock(cache.mutex);
    // Drops only the cache's references; clips still held elsewhere live on, and the next Load
    // reads the file again.
    cache.byPath.clear();
}

} // namespace Orvel
