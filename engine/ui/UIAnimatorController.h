#pragma once
// The state machine an animator runs: named bool parameters with defaults, states that each play a
// clip (at a speed), and transitions from a state (or from any state, "*") to another when every one of
// its conditions holds (a parameter equals a value) and, if it has an exit time, once the state has
// played that fraction of its clip. Transitions are tried in file order; switching is immediate.
// Loaded from a JSON asset (cached by path) or built from JSON in memory:
//   {"parameters": {"SHOW": false}, "defaultState": "Hidden",
//    "states": [{"name": "Hidden", "clip": "animations/hidden.json"},
//               {"name": "In", "clip": {"curves": [...]}, "speed": 1}],
//    "transitions": [{"from": "*", "to": "In", "conditions": {"SHOW": true}},
//                    {"from": "In", "to": "Shown", "exitTime": 1}]}

#include "engine/ui/UIAnimationClip.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvel
{

class UIAnimatorController
{
public:
    struct State
    {
        std::string name;
        std::shared_ptr<const UIAnimationClip> clip;
        float speed = 1.0f;
    };
    struct Condition
    {
        int parameter = 0;
        bool value = true;
    };
    struct Transition
    {
        /// -1: from any state (other than the target).
        int from = -1;
        int to = 0;
        std::vector<Condition> conditions;
        /// Fraction of the clip played before the transition may be taken; negative: no such wait.
        float exitTime = -1.0f;
    };

    /// The controller of a JSON asset; null with the reason in err.
    static std::shared_ptr<const UIAnimatorController> Load(const std::string& assetPath, std::string& err);
    /// A controller from JSON; null with the reason in err.
    static std::shared_ptr<const UIAnimatorController> FromJson(const nlohmann::json& json,
                                                                const std::string& name, std::string& err);
    static void ClearCache();

    const std::string& Name() const { return _name; }
    const std::vector<std::pair<std::string, bool>>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }
    /// The index of a state or parameter by name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    std::string _name;
    std::vector<std::pair<std::string, bool>> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _defaultState = 0;
};

} // namespace Orvel
