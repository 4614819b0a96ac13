/*
 * Converts a loader entry between JSON and ScreenLoaderInfo, leaving the template reference to its
 * own codec.
 */
#include "ui/screens/ScreenLoaderInfo.h"

bool Orvel::FieldCodec<ScreenLoaderInfo>::Decode(const nlohmann::json& v, ScreenLoaderInfo& out,
                                                 LoadContext& context, std::string& err)
{
    if (!v.is_object())
    {
        err = "expected a screen loader entry (an object)";
        return false;
    }
    // Decoding fills a local copy, so a failure leaves `out` unchanged. Absent keys keep their
    // defaults: an empty object decodes to no template and false.
    ScreenLoaderInfo decoded;
    for (auto it = v.begin(); it != v.end(); ++it)
    {
        if (it.key() == "screenBase")
        {
            if (!FieldCodec<TemplateRef>::Decode(it.value(), decoded.screenBase, context, err))
            {
                // The prefix tells which field the nested error came from.
                err = "screenBase: " + err;
                return false;
            }
        }
        else if (it.key() == "immediatelyShowOnLoad")
        {
            if (!it.value().is_boolean())
            {
                err = "immediatelyShowOnLoad: expected true or false";
                return false;
            }
            decoded.immediatelyShowOnLoad = it.value().get<bool>();
        }
        else
        {
            // Unknown keys are refused, so a misspelt field name is reported instead of silently
            // leaving a default.
            err = "unknown field '" + it.key() + "' of a screen loader entry";
            return false;
        }
    }
    out = std::move(decoded);
    return true;
}

nlohmann::json Orvel::FieldCodec<ScreenLoaderInfo>::Encode(const ScreenLoaderInfo& v)
{
    return {{"screenBase", FieldCodec<TemplateRef>::Encode(v.screenBase)},
            {"immediatelyShowOnLoad", v.immediatelyShowOnLoad}};
}
