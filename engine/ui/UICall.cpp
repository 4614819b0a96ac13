/*
 * Carries out method calls bound in scene data and converts them to and from JSON. Decoding needs
 * a target object, but takes the method and component names as plain text. Invoking looks the
 * names up on every call, so a misspelt name shows up as an error line when the call is made, not
 * when the scene is loaded.
 */
#include "engine/ui/UICall.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace Orvel
{

bool UICall::Invoke(std::string_view caller) const
{
    GameObject* object = target.Get();
    if (!object)
    {
        LogError(std::string(caller) + ": the target of '" + method + "' is gone");
        return false;
    }
    if (component.empty())
    {
        if (object->SendMessage(method) > 0)
            return true;
        LogError(std::string(caller) + ": '" + object->Name() + "' has no method '" + method + "'");
        return false;
    }
    // A component that is absent, one without type info and an unknown method all end in the same
    // error below.
    Component* c = object->GetComponent(component);
    const MethodInfo* m = c && c->Type() ? c->Type()->FindMethod(method) : nullptr;
    if (!m)
    {
        LogError(std::string(caller) + ": '" + object->Name() + "' has no " + component + "." + method);
        return false;
    }
    m->call(c->Type()->fromComponent(c));
    return true;
}

void UICall::InvokeAll(const std::vector<UICall>& calls, std::string_view caller)
{
    // By index, so a call that changes the list does not break the walk.
    for (std::size_t i = 0; i < calls.size(); ++i)
        calls[i].Invoke(caller);
}

bool FieldCodec<UICall>::Decode(const nlohmann::json& v, UICall& out, LoadContext& context, std::string& err)
{
    if (!v.is_object() || !v.contains("method") || !v["method"].is_string())
    {
        err = "expected {\"target\": path, \"method\": name, \"component\": type (optional)}";
        return false;
    }
    // Filled as a local and moved into out only at the end, so a failed decode leaves out as it
    // was.
    UICall call;
    call.method = v["method"].get<std::string>();
    if (v.contains("component"))
    {
        if (!v["component"].is_string())
        {
            err = "\"component\" must be a type name";
            return false;
        }
        call.component = v["component"].get<std::string>();
    }
    GameObject* object = nullptr;
    // A missing "target" key is passed on as JSON null. A decode that succeeds without finding an
    // object is still refused below.
    if (!Detail::DecodeObjectRef(v.value("target", nlohmann::json()), context, err, object))
        return false;
    if (!object)
    {
        err = "a call needs a \"target\" object path";
        return false;
    }
    call.target = object;
    out = std::move(call);
    return true;
}

nlohmann::json FieldCodec<UICall>::Encode(const UICall& v)
{
    nlohmann::json j{{"method", v.method}};
    j["target"] = v.target ? Detail::EncodeObjectPath(v.target.Get()) : nlohmann::json();
    if (!v.component.empty())
        j["component"] = v.component;
    return j;
}

} // namespace Orvel
