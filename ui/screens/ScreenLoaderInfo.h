#pragma once
// One entry of a ScreenLoader's list: a screen template and whether its screen is shown once every
// template is registered. Written in scene files as
// {"screenBase": "templates/ui/screens/screen_title.json", "immediatelyShowOnLoad": true}.

#include "engine/assets/Template.h"
#include "engine/reflect/FieldCodec.h"

#include <string>

struct ScreenLoaderInfo
{
    Orvel::TemplateRef screenBase;
    bool immediatelyShowOnLoad = false;

    ScreenLoaderInfo() = default;
    explicit ScreenLoaderInfo(Orvel::TemplateRef screen, bool showOnLoad = false)
        : screenBase(std::move(screen)), immediatelyShowOnLoad(showOnLoad)
    {
    }
};

template <> struct Orvel::FieldCodec<ScreenLoaderInfo>
{
    static std::string Name() { return "ScreenLoaderInfo"; }
    static bool Decode(const nlohmann::json& v, ScreenLoaderInfo& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const ScreenLoaderInfo& v);
};
