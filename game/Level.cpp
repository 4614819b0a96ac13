/*
 * Converts a level to and from a JSON object whose single key is "_zones"; extra keys are
 * rejected.
 */
#include "game/Level.h"

bool Orvel::FieldCodec<Level>::Decode(const nlohmann::json& v, Level& out, LoadContext& context,
                                      std::string& err)
{
    if (!v.is_object() || !v.contains("_zones") || v.size() != 1)
    {
        err = "expected a level {\"_zones\": [template, ...]}";
        return false;
    }
    // Decoded into a temporary, so a failure leaves the caller's level untouched.
    Level decoded;
    if (!FieldCodec<std::vector<TemplateRef>>::Decode(v["_zones"], decoded._zones, context, err))
    {
        err = "_zones" + err;
        return false;
    }
    out = std::move(decoded);
    return true;
}

nlohmann::json Orvel::FieldCodec<Level>::Encode(const Level& v)
{
    return nlohmann::json{{"_zones", FieldCodec<std::vector<TemplateRef>>::Encode(v._zones)}};
}
