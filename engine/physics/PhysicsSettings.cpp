/*
 * Turns JSON text into physics settings, all or nothing. Values are read into a copy of the
 * caller's settings, one key after the other, and the first bad one stops the reading and is named
 * in the log. The caller's object is replaced only when the whole text was good.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Orvel
{
namespace
{
// A missing key counts as success and leaves out as it was, so the caller's value stands and is
// not range checked.
bool ReadNumber(const nlohmann::json& json, const char* key, double low, double high, float& out,
                std::string& err)
{
    if (!json.contains(key))
        return true;
    const auto& v = json[key];
    // The type test has to come first, as get<double> throws on a value that is not a number.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low || v.get<double>() > high)
    {
        err = std::string("\"") + key + "\" must be a number from " + std::to_string(low) + " to " +
              std::to_string(high);
        return false;
    }
    out = static_cast<float>(v.get<double>());
    return true;
}

bool ReadLayer(const nlohmann::json& v, int& out)
{
    // A number written with a fraction, such as 8.0, is not an integer to the JSON library and is
    // refused.
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
        return false;
    out = v.get<int>();
    return true;
}
} // namespace

bool PhysicsSettings::Parse(const std::string& text, const std::string& fileName, PhysicsSettings& out)
{
    // The false turns exceptions off: bad syntax gives a discarded value, which the next line
    // tests.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
    {
        LogError("PhysicsSettings: " + fileName + " is not a JSON object");
        return false;
    }
    // Missing keys keep what the caller passed in, which is the defaults only if the caller passed
    // defaults.
    PhysicsSettings s = out;
    std::string err;
    // The two whole numbers pass through floats to share ReadNumber; the cast back cuts the
    // fraction, so 10.7 iterations become 10.
    float iterations = static_cast<float>(s.solverIterations);
    float maximumSteps = static_cast<float>(s.maximumStepsPerFrame);
    // The chain stops at the first failure, so err describes that key and later ones are not
    // looked at.
    bool ok = ReadNumber(json, "fixedDeltaTime", 0.0, 1.0, s.fixedDeltaTime, err) &&
              ReadNumber(json, "solverIterations", 1.0, 100.0, iterations, err) &&
              ReadNumber(json, "sleepLinearVelocity", 0.0, 1000.0, s.sleepLinearVelocity, err) &&
              ReadNumber(json, "sleepAngularVelocity", 0.0, 1000.0, s.sleepAngularVelocity, err) &&
              ReadNumber(json, "sleepTime", 0.0, 1000.0, s.sleepTime, err) &&
              ReadNumber(json, "kinematicTeleportDistance", 0.0, 1e9, s.kinematicTeleportDistance, err) &&
              ReadNumber(json, "maximumStepsPerFrame", 1.0, 1000.0, maximumSteps, err);
    s.solverIterations = static_cast<int>(iterations);
    s.maximumStepsPerFrame = static_cast<int>(maximumSteps);
    if (ok && json.contains("gravity"))
    {
        const auto& g = json["gravity"];
        ok = g.is_array() && g.size() == 3;
        // The ok in the condition ends the loop at the first bad element; the components already
        // written are in the copy and are dropped with it.
        for (std::size_t i = 0; ok && i < 3; ++i)
        {
            ok = g[i].is_number() && std::isfinite(g[i].get<double>());
            if (ok)
                s.gravity[static_cast<int>(i)] = static_cast<float>(g[i].get<double>());
        }
        if (!ok)
            err = "\"gravity\" must be an array of 3 finite numbers";
    }
    if (ok && json.contains("ignoreCollisions"))
    {
        const auto& pairs = json["ignoreCollisions"];
        ok = pairs.is_array();
        // A list in the file replaces the earlier pairs instead of adding to them; an empty list
        // therefore removes them all.
        s.ignoreCollisions.clear();
        for (std::size_t i = 0; ok && i < pairs.size(); ++i)
        {
            const auto& p = pairs[i];
            int a = 0, b = 0;
            ok = p.is_array() && p.size() == 2 && ReadLayer(p[0], a) && ReadLayer(p[1], b);
            if (ok)
                s.ignoreCollisions.emplace_back(a, b);
        }
        if (!ok)
            err = "\"ignoreCollisions\" must be a list of [layer, layer] pairs of layers 0-31";
    }
    if (!ok)
    {
        LogError("PhysicsSettings: " + fileName + ": " + err);
        return false;
    }
    out = std::move(s);
    return true;
}

bool PhysicsSettings::Load(const std::string& assetPath, PhysicsSettings& out)
{
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
        return false;
    return Parse(*text, assetPath, out);
}

} // namespace Orvel
