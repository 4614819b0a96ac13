/*
 * Builds controllers from JSON and keeps those loaded from assets in a cache shared by path.
 * FromJson reads parameters first, then states, then the default state and transitions, because
 * the later parts name the earlier ones and are turned into indices at once. The first problem
 * ends the build with null and a message in err, so a returned controller has indices that are
 * already checked, and UIAnimator uses them without testing again. Results are handed out as
 * pointers to const, since several animators can share one.
 */
#include "engine/ui/UIAnimatorController.h"

#include "engine/assets/AssetPaths.h"

#include <cmath>
#include <map>

namespace Orvel
{
namespace
{
// A function-local static is built on first use, so the cache does not depend on the order in
// which other static objects are initialised.
std::map<std::string, std::shared_ptr<const UIAnimatorController>>& ControllerCache()
{
    static std::map<std::string, std::shared_ptr<const UIAnimatorController>> cache;
    return cache;
}
} // namespace

// A linear search that gives the first match; FromJson also calls it on the half-built list to
// find duplicates and resolve names.
int UIAnimatorController::FindState(std::string_view name) const
{
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int UIAnimatorController::FindParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].first == name)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const UIAnimatorController>
UIAnimatorController::FromJson(const nlohmann::json& json, const std::string& name, std::string& err)
{
    if (!json.is_object())
    {
        err = name + ": a controller is a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<UIAnimatorController>();
    c->_name = name;
    if (json.contains("parameters"))
    {
        if (!json["parameters"].is_object())
        {
            err = name + ": \"parameters\" is an object of names and default bools";
            return nullptr;
        }
        // The JSON library iterates object keys in sorted order, so indices follow that and not
        // the file: "SHOW" written before "HIDE" still becomes index 1.
        for (const auto& [key, value] : json["parameters"].items())
        {
            if (!value.is_boolean())
            {
                err = name + ": parameter '" + key + "' needs a true or false default";
                return nullptr;
            }
            c->_parameters.emplace_back(key, value.get<bool>());
        }
    }
    // The contains test must come first, because indexing a const JSON object with a missing key
    // is not allowed. Requiring one state keeps the default index 0 valid when "defaultState" is
    // absent.
    if (!json.contains("states") || !json["states"].is_array() || json["states"].empty())
    {
        err = name + ": \"states\" must be a non-empty array";
        return nullptr;
    }
    for (const auto& s : json["states"])
    {
        State state;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        {
            err = name + ": every state needs a \"name\"";
            return nullptr;
        }
        state.name = s["name"].get<std::string>();
        // Transitions and Play find states by name, so a second state of the same name could not
        // be reached.
        if (c->FindState(state.name) >= 0)
        {
            err = name + ": two states are named '" + state.name + "'";
            return nullptr;
        }
        if (s.contains("speed"))
        {
            // Zero and negative speeds pass; at speed 0 UIAnimator::Advance holds the clip where
            // it is.
            if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<double>()))
            {
                err = name + ": state '" + state.name + "' has a bad \"speed\"";
                return nullptr;
            }
            state.speed = s["speed"].get<float>();
        }
        // The clip is optional, but one that is given and fails to load fails the whole
        // controller. A string is an asset path; other values are read as an inline clip, named
        // after its owner, such as "menu.json:In" for state "In".
        if (s.contains("clip"))
        {
            const nlohmann::json& clip = s["clip"];
            std::string clipErr;
            if (clip.is_string())
                state.clip = UIAnimationClip::Load(clip.get<std::string>(), clipErr);
            else
                state.clip = UIAnimationClip::FromJson(clip, name + ":" + state.name, clipErr);
            if (!state.clip)
            {
                err = name + ": state '" + state.name + "': " + clipErr;
                return nullptr;
            }
        }
        c->_states.push_back(std::move(state));
    }
    if (json.contains("defaultState"))
    {
        // A value that is not a string becomes -1 and so shares the error for an unknown name.
        const int found =
            json["defaultState"].is_string() ? c->FindState(json["defaultState"].get<std::string>()) : -1;
        if (found < 0)
        {
            err = name + ": \"defaultState\" names no state";
            return nullptr;
        }
        c->_defaultState = found;
    }
    if (json.contains("transitions"))
    {
        if (!json["transitions"].is_array())
        {
            err = name + ": \"transitions\" must be an array";
            return nullptr;
        }
        for (std::size_t i = 0; i < json["transitions"].size(); ++i)
        {
            const nlohmann::json& t = json["transitions"][i];
            // Transitions are counted from 0 in messages, as they have no name of their own.
            const std::string where = name + ": transition " + std::to_string(i);
            Transition transition;
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string())
            {
                err = where + " needs \"to\"";
                return nullptr;
            }
            transition.to = c->FindState(t["to"].get<std::string>());
            // Leaving out "from" means the same as "*".
            const std::string from = t.value("from", std::string("*"));
            transition.from = from == "*" ? -1 : c->FindState(from);
            // from is compared as text because -1 stands both for "any state" and for a name that
            // was not found.
            if (transition.to < 0 || (from != "*" && transition.from < 0))
            {
                err = where + " names a state that does not exist";
                return nullptr;
            }
            if (t.contains("conditions"))
            {
                if (!t["conditions"].is_object())
                {
                    err = where + ": \"conditions\" is an object of parameter names and bools";
                    return nullptr;
                }
                for (const auto& [key, value] : t["conditions"].items())
                {
                    // Stored as an index, which UIAnimator uses directly on its own list of
                    // values.
                    const int p = c->FindParameter(key);
                    if (p < 0 || !value.is_boolean())
                    {
                        err = where + ": condition '" + key + "' needs a declared parameter and a bool";
                        return nullptr;
                    }
                    transition.conditions.push_back({p, value.get<bool>()});
                }
            }
            if (t.contains("exitTime"))
            {
                if (!t["exitTime"].is_number() || !std::isfinite(t["exitTime"].get<double>()))
                {
                    err = where + ": \"exitTime\" must be a number";
                    return nullptr;
                }
                transition.exitTime = t["exitTime"].get<float>();
            }
            // Without either, the transition would be taken as soon as it was tried. A negative
            // exit time counts as none, so {"to": "In", "exitTime": -1} is rejected, while an exit
            // time of 0 is accepted and holds at once.
            if (transition.conditions.empty() && transition.exitTime < 0.0f)
            {
                err = where + " needs conditions or an exit time";
                return nullptr;
            }
            c->_transitions.push_back(std::move(transition));
        }
    }
    return c;
}

// The path serves as cache key and as the controller's name, which starts the messages from
// FromJson.
std::shared_ptr<const UIAnimatorController> UIAnimatorController::Load(const std::string& assetPath,
                                                                       std::string& err)
{
    auto& cache = ControllerCache();
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    if (!AssetPaths::Exists(assetPath))
    {
        err = "no animator controller at '" + assetPath + "'";
        return nullptr;
    }
    const auto text = AssetPaths::ReadText(assetPath);
    // The last argument turns parse exceptions off; bad text gives a discarded value, which is
    // tested next.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || json.is_discarded())
    {
        err = assetPath + " is not valid JSON";
        return nullptr;
    }
    auto controller = FromJson(json, assetPath, err);
    // Failures are not stored, so a later call reads the asset again.
    if (controller)
        cache[assetPath] = controller;
    return controller;
}

// Animators keep their controller alive through their own shared pointer; a later Load builds a
// new one. Clips are cached separately and are not cleared here.
void UIAnimatorController::ClearCache()
{
    ControllerCache().clear();
}

} // namespace Orvel
