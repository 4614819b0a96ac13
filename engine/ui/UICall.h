#pragma once
// A method call bound in a scene file, such as a button's click: a target object and a registered method
// name, optionally on one component type of that object (otherwise every component of the object that
// has the method is called, as SendMessage does). Written as
//   {"target": "Screens/GameOver", "component": "ScreenLayer_GameOver", "method": "OnRetry"}

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{

struct UICall
{
    Ref<GameObject> target;
    std::string component;
    std::string method;

    /// Makes the call; false (with an error line naming the caller) when the target is gone or has no
    /// such method.
    bool Invoke(std::string_view caller) const;
    /// Makes every call of a list, in order.
    static void InvokeAll(const std::vector<UICall>& calls, std::string_view caller);
};

template <> struct FieldCodec<UICall>
{
    static std::string Name() { return "call"; }
    static bool Decode(const nlohmann::json& v, UICall& out, LoadContext& context, std::string& err);
    static nlohmann::json Encode(const UICall& v);
};

} // namespace Orvel
