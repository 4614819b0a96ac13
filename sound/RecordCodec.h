#pragma once
// Reading and writing the sound facade's plain records in scene files: a JSON object whose keys are the
// record's field names, each decoded with the field type's own codec. Missing keys keep the record's
// defaults; an unknown key or a value of the wrong type fails with the key in the message.

#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace KorvaEngine::RecordCodec
{
template <typename R, typename M> struct Member
{
    const char* name;
    M R::*member;
};

template <typename R, typename M> Member<R, M> Field(const char* name, M R::*member)
{
    return {name, member};
}

template <typename R, typename... M>
bool Decode(const nlohmann::json& v, R& out, Orvel::LoadContext& context, std::string& err, const char* what,
            Member<R, M>... members)
{
    if (!v.is_object())
    {
        err = std::string("expected an object for ") + what;
        return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it)
    {
        const bool known = ((it.key() == members.name) || ...);
        if (!known)
        {
            err = what + std::string(" has no field '") + it.key() + "'";
            return false;
        }
    }
    R decoded;
    const auto one = [&](const auto& m)
    {
        const auto found = v.find(m.name);
        if (found == v.end())
            return true;
        using Value = std::remove_reference_t<decltype(decoded.*(m.member))>;
        if (!Orvel::FieldCodec<Value>::Decode(*found, decoded.*(m.member), context, err))
        {
            err = std::string(m.name) + ": " + err;
            return false;
        }
        return true;
    };
    if (!(one(members) && ...))
        return false;
    out = std::move(decoded);
    return true;
}

template <typename R, typename... M> nlohmann::json Encode(const R& v, Member<R, M>... members)
{
    nlohmann::json out = nlohmann::json::object();
    ((out[members.name] = Orvel::FieldCodec<M>::Encode(v.*(members.member))), ...);
    return out;
}
} // namespace KorvaEngine::RecordCodec
